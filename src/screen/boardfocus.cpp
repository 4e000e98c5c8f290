// The screen's focus rule.
#include "screen/boardfocus.h"

#include "screen/boardarea.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vardello {

// Decides when the board gets the keyboard, from two flags: _waiting, a request not yet met, and
// _dialogOpen, which holds every grab back. request() and boardShown() both go through
// focusBoard() once a board is set and visible. The event filter drops a waiting request when the
// player moves the focus himself.
BoardFocus::BoardFocus(QWidget* screen, BoardArea* area)
    : QObject(screen), _screen(screen), _area(area) {
    // The player's own focus moves happen in whichever widget holds the focus, so listen
    // application-wide and keep only the events of this screen.
    qApp->installEventFilter(this);
}

BoardFocus::~BoardFocus() {
    qApp->removeEventFilter(this);
}

void BoardFocus::request() {
    _waiting = true;
    // Without a visible board the request stays set, and a later boardShown() meets it.
    if (!_dialogOpen && boardCanTakeFocus()) {
        focusBoard();
    }
}

void BoardFocus::boardShown() {
    if (_dialogOpen || !boardCanTakeFocus() || _area->hasFocus()) {
        return;
    }
    const QWidget* focused = QApplication::focusWidget();
    const bool controlHoldsFocus =
        focused != nullptr && focused != _area && _screen->isAncestorOf(focused);
    if (_waiting || !controlHoldsFocus) {
        focusBoard();
    }
}

void BoardFocus::boardHidden() {
    if (_area->hasFocus()) {
        _area->clearFocus();
    }
}

void BoardFocus::dialogOpened() {
    _dialogOpen = true;
}

void BoardFocus::dialogClosed() {
    // Cleared before request(), which would otherwise leave the request waiting.
    _dialogOpen = false;
    request();
}

bool BoardFocus::boardCanTakeFocus() const {
    return _area->board() != nullptr && _area->isVisible();
}

void BoardFocus::focusBoard() {
    _area->setFocus(Qt::OtherFocusReason);
    _waiting = false;
}

bool BoardFocus::eventFilter(QObject* watched, QEvent* event) {
    // The widget test guards the cast below: an application-wide filter also sees objects that are
    // not widgets.
    if (!_waiting || _dialogOpen || !watched->isWidgetType()) {
        return false;
    }
    const auto* widget = static_cast<const QWidget*>(watched);
    if (widget != _screen && !_screen->isAncestorOf(widget)) {
        return false;
    }
    bool playerMovesFocus = false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        playerMovesFocus = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    } else if (event->type() == QEvent::MouseButtonPress) {
        // Clicking something that takes no click focus leaves the request waiting.
        playerMovesFocus = widget != _area && widget->focusPolicy() & Qt::ClickFocus;
    }
    if (playerMovesFocus) {
        _waiting = false;
    }
    // False lets the event through to its widget.
    return false;
}

} // namespace vardello
