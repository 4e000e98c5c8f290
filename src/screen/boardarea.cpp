// The board area and its arrow keys.
#include "screen/boardarea.h"

#include "board/animatedpuzzle.h"
#include "screen/solvedoverlay.h"
#include "screen/theme.h"

#include <QKeyEvent>
#include <QPainter>

namespace vardello {

BoardArea::BoardArea(QWidget* parent) : QWidget(parent), _overlay(new SolvedOverlay(this)) {
    setFocusPolicy(Qt::StrongFocus);
    _overlay->raise();
}

void BoardArea::setBoard(AnimatedPuzzle* board) {
    if (board == _board) {
        return;
    }
    delete _board;
    _board = board;
    if (_board != nullptr) {
        _board->setParent(this);
        _board->setFocusPolicy(Qt::NoFocus);
        _board->setGeometry(rect());
        _board->show();
        _overlay->raise();
    }
}

void BoardArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_board != nullptr) {
        _board->setGeometry(rect());
    }
    _overlay->setGeometry(rect());
}

void BoardArea::keyPressEvent(QKeyEvent* event) {
    // Press and auto-repeat alike move a tile; everything else goes on to its usual meaning.
    Direction direction = Direction::None;
    switch (event->key()) {
    case Qt::Key_Left:
        direction = Direction::Left;
        break;
    case Qt::Key_Right:
        direction = Direction::Right;
        break;
    case Qt::Key_Up:
        direction = Direction::Up;
        break;
    case Qt::Key_Down:
        direction = Direction::Down;
        break;
    default:
        event->ignore();
        return;
    }
    if (_board != nullptr) {
        _board->ShiftDirection(direction);
    }
    event->accept();
}

void BoardArea::paintEvent(QPaintEvent*) {
    if (!hasFocus()) {
        return;
    }
    // A thin blue ring tells a keyboard player that the arrows go to the board.
    QPainter painter(this);
    painter.setPen(QPen(theme::primaryBlue, 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace vardello
