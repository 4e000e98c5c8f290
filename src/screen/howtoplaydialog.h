// The how-to-play dialog: six help pages in a pager on a panel, over a modal shade.
#pragma once

#include "screen/dimensions.h"
#include "screen/howtoplaypages.h"
#include "screen/modaloverlay.h"

class QBoxLayout;
class QPushButton;
class QKeyEvent;

namespace vardello {

class Pager;

class HowToPlayDialog : public ModalOverlay {
    Q_OBJECT

public:
    static constexpr int pageCount = HowToPlayPages::count;

    // Covers the window with a new dialog on its first page, fades it in and gives it the
    // keyboard focus; returns at once. The dialog deletes itself once closed.
    static HowToPlayDialog* open(QWidget* window);

    Pager* pager() const { return _pager; }
    // The dialog's focus holder: the panel, which hears the keys while the dialog is open.
    QWidget* panel() const { return _panel; }
    QPushButton* okButton() const { return _ok; }
    // The geometry the dialog was last laid out with, taken from its own area.
    const Dimensions& dimensions() const { return _dimensions; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit HowToPlayDialog(QWidget* window);

    void applyDimensions();
    void handleKey(const QKeyEvent* event);

    Dimensions _dimensions;
    QWidget* _panel;
    QBoxLayout* _panelLayout;
    Pager* _pager;
    QPushButton* _ok;
    HowToPlayPages _pages;
};

} // namespace vardello
