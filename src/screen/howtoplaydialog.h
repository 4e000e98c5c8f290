// The modal how-to-play dialog: six help pages in a pager, over a shade that blocks the screen.
#pragma once

#include "screen/dimensions.h"

#include <QPixmap>
#include <QWidget>

#include <vector>

class QBoxLayout;
class QLayout;
class QLabel;
class QPushButton;
class QVariantAnimation;
class QKeyEvent;

namespace vardello {

class Pager;

class HowToPlayDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr int fadeMs = 200;
    static constexpr int pageCount = 6;

    // Covers the window with a new dialog on its first page, fades it in and gives it the
    // keyboard focus; returns at once. The dialog deletes itself once closed.
    static HowToPlayDialog* open(QWidget* window);
    ~HowToPlayDialog() override;

    Pager* pager() const { return _pager; }
    // The dialog's focus holder: the panel, which hears the keys while the dialog is open.
    QWidget* panel() const { return _panel; }
    QPushButton* okButton() const { return _ok; }
    // The geometry the dialog was last laid out with, taken from its own area.
    const Dimensions& dimensions() const { return _dimensions; }

    bool isClosed() const { return _closed; }
    // The first request fades the dialog out; every later one does nothing.
    void requestClose();

    // Jumps a running fade to its end, so tests need not wait for it.
    void finishFade();
    bool isFading() const;
    // One frame of a running fade at this opacity (the fade calls it on every frame).
    void showFadeFrame(double opacity);

signals:
    // Emitted once, when the dialog has faded out, just before it deletes itself.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    explicit HowToPlayDialog(QWidget* window);

    void buildPages();
    void applyDimensions();
    void applyPageSizes(double textSize);
    bool pagesFit(int pageWidth, int pageHeight) const;
    void handleKey(const QKeyEvent* event);
    void fadeTo(double opacity);
    void placePanel();
    void keepFocusInside(QWidget* now);

    QWidget* _window;
    Dimensions _dimensions;
    bool _closed = false;

    QWidget* _panel;
    QBoxLayout* _panelLayout;
    Pager* _pager;
    QPushButton* _ok;

    // The parts of the pages whose sizes follow the dialog's geometry.
    std::vector<QWidget*> _pages;
    std::vector<QBoxLayout*> _indented;
    std::vector<QLabel*> _listLabels;

    // The fade: while it runs the panel stands out of sight and the dialog paints a picture of
    // it at the fade's opacity over the shade, a fresh picture every frame; at rest the panel
    // is back in place and paints itself. Drawing the panel through an opacity effect instead
    // left stale pixels in a real window once the effect was switched off.
    double _opacity = 0.0;
    QRect _panelRect;
    QPixmap _panelPicture;
    QVariantAnimation* _fade;
};

} // namespace vardello
