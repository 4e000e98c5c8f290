// The board area and its keys: arrows, Shift with an arrow, and Return on a hint.
#include "screen/boardarea.h"

#include "board/animatedpuzzle.h"
#include "board/boardgeometry.h"
#include "board/renderpuzzle.h"
#include "screen/solvedoverlay.h"
#include "screen/spinner.h"
#include "screen/theme.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vardello {

BoardArea::BoardArea(QWidget* parent)
    : QWidget(parent), _overlay(new SolvedOverlay(this)), _busy(new Spinner(3, this)) {
    setFocusPolicy(Qt::StrongFocus);
    _overlay->raise();
    _busy->setAttribute(Qt::WA_TransparentForMouseEvents);
    _busy->hide();
}

void BoardArea::setBusy(bool busy) {
    _busy->setVisible(busy);
    if (busy) {
        placeBusySpinner();
        _busy->raise();
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

bool BoardArea::isBusy() const {
    return _busy->isVisible();
}

void BoardArea::placeBusySpinner() {
    const QRect board = boardRect();
    const int side = std::max(16, std::min(board.width(), board.height()) / 5);
    const QPoint topLeft = board.center() - QPoint(side / 2, side / 2);
    _busy->setGeometry(QRect(topLeft, QSize(side, side)));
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
        _board->setGeometry(boardRect());
        _board->show();
        _overlay->raise();
    }
}

void BoardArea::setRingWidth(int width) {
    if (width == _ringWidth) {
        return;
    }
    _ringWidth = width;
    if (_board != nullptr) {
        _board->setGeometry(boardRect());
    }
    update();
}

QRect BoardArea::boardRect() const {
    const QRect inside = rect().adjusted(_ringWidth, _ringWidth, -_ringWidth, -_ringWidth);
    if (_board == nullptr) {
        return inside;
    }
    // Whole cells with the grid's proportions, centred, so the ring hugs the board.
    const Grid& grid = _board->renderPuzzle()->shownGrid();
    const double cell = cellSizeFor(QSizeF(inside.size()), grid.colCt(), grid.rowCt());
    const QSize board(static_cast<int>(std::floor(cell * grid.colCt())),
                      static_cast<int>(std::floor(cell * grid.rowCt())));
    return {inside.left() + (inside.width() - board.width()) / 2,
            inside.top() + (inside.height() - board.height()) / 2, board.width(), board.height()};
}

void BoardArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_board != nullptr) {
        _board->setGeometry(boardRect());
    }
    _overlay->setGeometry(rect());
    if (_busy->isVisible()) {
        placeBusySpinner();
    }
}

void BoardArea::contextMenuEvent(QContextMenuEvent* event) {
    if (_menu == nullptr || _board == nullptr) {
        event->ignore();
        return;
    }
    // From the keyboard the menu opens over the board's centre, not at the area's corner.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : mapToGlobal(boardRect().center());
    event->accept();
    _menu->exec(at);
}

void BoardArea::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // The desktop's other menu key; Qt turns only the Menu key into a menu request itself.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, boardRect().center(),
                                  mapToGlobal(boardRect().center()), event->modifiers());
        contextMenuEvent(&request);
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier) {
        // While a hint shows, Return makes the press it asks for; otherwise Return is not ours.
        if (_board != nullptr && _board->pressHint()) {
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    // Press and auto-repeat alike move a tile, or with Shift the whole line on that side of the
    // blank; everything else goes on to its usual meaning.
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
        const bool line = modifiers.testFlag(Qt::ShiftModifier);
        const Game& game = _board->renderPuzzle()->game();
        const std::size_t before = game.movesToUndo();
        if (line) {
            _board->ShiftLine(direction);
        } else {
            _board->ShiftDirection(direction);
        }
        if (game.movesToUndo() == before) {
            emit nothingMoved(direction, line);
        }
    }
    event->accept();
}

void BoardArea::paintEvent(QPaintEvent*) {
    if (!hasFocus()) {
        return;
    }
    // A blue ring in the margin round the board tells a keyboard player that the arrows go to
    // the board; it covers no tile.
    QPainter painter(this);
    QPainterPath ring;
    const QRect board = boardRect();
    ring.addRect(QRectF(board.adjusted(-_ringWidth, -_ringWidth, _ringWidth, _ringWidth)));
    ring.addRect(QRectF(board));
    painter.fillPath(ring, theme::primaryBlue);
}

} // namespace vardello
