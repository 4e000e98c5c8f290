// Who holds the keyboard focus on the game screen: the board, the controls or How to Play.
#pragma once

#include <QObject>

class QWidget;

namespace vardello {

class BoardArea;

// The whole focus rule of the screen, in one place:
//  1. While How to Play is open the dialog keeps the focus and a request for the board waits;
//     closing the dialog hands the focus to the board (the request How to Play itself made).
//  2. Every command and every choice in a list ends by asking for the board. A shown board
//     takes the focus at once; while the pictures load, it takes it as soon as it is shown.
//  3. A board that appears takes the focus by itself unless another control of the screen
//     holds it. A waiting request overrides that, until the player moves the focus himself
//     (Tab, Backtab or a click on a control): then the control he chose keeps it.
class BoardFocus : public QObject {
    Q_OBJECT

public:
    BoardFocus(QWidget* screen, BoardArea* area);
    ~BoardFocus() override;

    // A command or a choice asks for the board's focus.
    void request();
    // The screen has shown the board (after a load, or a new board for the same pictures).
    void boardShown();
    // The board leaves while pictures load; it gets the focus back when it returns.
    void boardHidden();
    void dialogOpened();
    void dialogClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool boardCanTakeFocus() const;
    void focusBoard();

    QWidget* _screen;
    BoardArea* _area;
    bool _waiting = true; // the first board takes the focus when it appears
    bool _dialogOpen = false;
};

} // namespace vardello
