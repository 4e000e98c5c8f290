// A modal layer over a whole window: a shade that takes every pointer event, a panel on it that
// keeps the keys and Tab inside, a fade in and out, and closing once.
#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace vardello {

// Why a child widget and not a frameless window-modal QDialog over the game's window: measured
// under Xvfb without a compositor, such a dialog shows neither a window opacity (at 0.5 its
// pixels were those at 1) nor a translucent shade (the screen behind turned flat grey, or black
// with a translucent background), and it stayed where it was when the game's window moved or
// was resized; on Wayland a client cannot place one window over another at all. As a child it
// is painted with the window, so the shade dims the real screen and a grab of the window shows
// it. Qt's modality applies to windows only, so the blocking is done here, with Qt's own tools
// where there is one: pointer events stop at the shade because it does not pass them on to its
// parent (Qt::WA_NoMousePropagation), and nothing behind the shade asks for the focus while it
// is up (the screen's BoardFocus holds requests for the board until it has closed).
class ModalOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr int fadeMs = 200;

    bool isClosed() const { return _closed; }
    // The first request fades the overlay out; every later one does nothing.
    void requestClose();

    // Jumps a running fade to its end, so tests need not wait for it.
    void finishFade();
    bool isFading() const;
    // One frame of a running fade at this opacity (the fade calls it on every frame).
    void showFadeFrame(double opacity);

signals:
    // Emitted once, when the overlay has faded out, just before it deletes itself.
    void closed();

protected:
    // Covers the window from now on, through its resizes and above every widget it gains.
    explicit ModalOverlay(QWidget* window);

    // Puts the panel, a child of the overlay, at rect (in the overlay's coordinates).
    void placePanel(QWidget* panel, const QRect& rect);
    // Shows the overlay on top of the window and fades it in.
    void fadeIn();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    // Keys that nothing inside used stop here instead of reaching the screen behind.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void fadeTo(double opacity);
    void movePanel();

    QWidget* _window;
    bool _closed = false;

    // The fade: while it runs the panel stands out of sight, keeping its size, its layout and
    // the focus, and the overlay paints a fresh picture of it at the fade's opacity over the
    // shade every frame; at rest the panel is back in place and paints itself. Measured in a
    // real X window, a QGraphicsOpacityEffect on the panel (or on the whole overlay) left the
    // pager's pages unpainted, the screen behind showing through, even with the effect kept on
    // at full opacity; switched off after the fade, it left stale pixels.
    double _opacity = 0.0;
    QWidget* _panel = nullptr;
    QRect _panelRect;
    QPixmap _panelPicture;
    QVariantAnimation* _fade;
};

} // namespace vardello
