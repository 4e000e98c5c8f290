// The board area's table and cells for screen readers.
#include "screen/boardaccessible.h"

#include "board/animatedpuzzle.h"
#include "board/boardgeometry.h"
#include "board/boardspeech.h"
#include "board/renderpuzzle.h"
#include "screen/boardarea.h"
#include "screen/boardnarrator.h"

#include <cmath>

namespace vardello {

namespace {

// Answers a screen reader's questions about the board from the grid it shows at that moment, so
// nothing about the tiles is stored here. Cells and the news notification are thin wrappers
// holding a pointer to the table and, for cells, a position; each answer goes back through the
// table to the area, its board and the grid. The table makes wrappers on demand, registers them
// with Qt and keeps only their ids. It deletes them on a model reset, when a cached position no
// longer fits, and in its destructor, so no wrapper outlives the table it points to.
class BoardCellAccessible : public LeafAccessible, public QAccessibleTableCellInterface {
public:
    BoardCellAccessible(BoardAccessible* table, int row, int column)
        : _table(table), _row(row), _column(column) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }
    // A kept cell turns invalid when the grid shrinks past it or the board goes away, as both
    // counts are then 0. The table is asked first because the counts reach through its widget.
    bool isValid() const override {
        return _table->isValid() && _row < _table->rowCount() && _column < _table->columnCount();
    }
    QAccessibleInterface* parent() const override { return _table; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !_table->area()->isVisible();
        return state;
    }
    QRect rect() const override { return _table->cellRect(_row, _column); }
    QString text(QAccessible::Text type) const override {
        const Grid* grid = _table->grid();
        if (grid == nullptr || !isValid()) {
            return {};
        }
        // Point takes the column first: row 2, column 0 becomes {0, 2}.
        const Point cell{_column, _row};
        if (type == QAccessible::Name) {
            return cellName(*grid, cell);
        }
        if (type == QAccessible::Description) {
            const BoardNarrator* narrator = BoardNarrator::of(_table->area());
            return narrator == nullptr ? QString() : cellPicture(*grid, cell, narrator->patches());
        }
        return {};
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return _column; }
    int rowIndex() const override { return _row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return _table; }

private:
    BoardAccessible* _table;
    int _row;
    int _column;
};

// The board's news as a notification: Orca 43 speaks a notification that shows, whatever has the
// focus. It does not speak the description change of the focused board that Qt 6.4 sends: Qt
// sends the object, not the new text, as the event's data, and Orca speaks that data (measured:
// "bad content sent to speak(): '[table | Board]'"). The news shows again with each change.
class BoardNewsAccessible : public LeafAccessible {
public:
    explicit BoardNewsAccessible(BoardAccessible* table) : _table(table) {}

    bool isValid() const override { return _table->isValid(); }
    QAccessibleInterface* parent() const override { return _table; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !_table->area()->isVisible();
        return state;
    }
    QRect rect() const override { return _table->rect(); }
    // The name is the table's description, so the notification and the board always give the same
    // words, including the fallback when the narrator has none.
    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Name ? _table->text(QAccessible::Description) : QString();
    }

private:
    BoardAccessible* _table;
};

} // namespace

BoardAccessible::BoardAccessible(BoardArea* area) : QAccessibleWidget(area, QAccessible::Table) {}

// The wrappers hold a bare pointer to this table, so they must go before it does. An id of 0 means
// the notification was never asked for.
BoardAccessible::~BoardAccessible() {
    dropCells();
    if (_news != 0) {
        QAccessible::deleteAccessibleInterface(_news);
    }
}

void BoardAccessible::dropCells() {
    for (const auto& [index, id] : _cells) {
        QAccessible::deleteAccessibleInterface(id);
    }
    _cells.clear();
}

// Made on first request and then kept, so its id stays the same through model resets. The
// const_cast is needed because the wrapper holds a non-const table while Qt's queries are const.
QAccessibleInterface* BoardAccessible::news() const {
    if (_news == 0) {
        _news = QAccessible::registerAccessibleInterface(
            new BoardNewsAccessible(const_cast<BoardAccessible*>(this)));
    }
    return QAccessible::accessibleInterface(_news);
}

BoardArea* BoardAccessible::area() const {
    return static_cast<BoardArea*>(widget());
}

// The pointer looks into the current board, which setBoard() deletes when another takes its place;
// fetch it afresh for each query and don't keep it.
const Grid* BoardAccessible::grid() const {
    const AnimatedPuzzle* board = area()->board();
    return board == nullptr ? nullptr : &board->renderPuzzle()->shownGrid();
}

void* BoardAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        // The cast comes before the conversion to void*, because with two base classes the table
        // interface lies at another address than the object itself.
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString BoardAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? QStringLiteral("Board") : name;
    }
    if (type == QAccessible::Description) {
        const BoardNarrator* narrator = BoardNarrator::of(widget());
        // The narrator's words come first; without a narrator, or while it has nothing to say, the
        // state is worked out from the grid, and with no grid the text is empty.
        if (narrator != nullptr && !narrator->description().isEmpty()) {
            return narrator->description();
        }
        const Grid* shown = grid();
        return shown == nullptr ? QString() : boardState(*shown);
    }
    return QAccessibleWidget::text(type);
}

int BoardAccessible::rowCount() const {
    const Grid* shown = grid();
    return shown == nullptr ? 0 : shown->rowCt();
}

int BoardAccessible::columnCount() const {
    const Grid* shown = grid();
    return shown == nullptr ? 0 : shown->colCt();
}

int BoardAccessible::childCount() const {
    // The extra child is the notification, so a board without a grid still has one child, at index
    // 0.
    return rowCount() * columnCount() + 1;
}

// Cells count row after row, with the news behind them. On a 3 × 3 grid index 5 is row 1, column
// 2, and index 9 is the news. The news is tested first so that it is found even with no cells; the
// check for zero columns then keeps the division safe.
QAccessibleInterface* BoardAccessible::child(int index) const {
    const int columns = columnCount();
    const int cells = rowCount() * columns;
    if (index == cells) {
        return news();
    }
    if (index < 0 || index > cells || columns == 0) {
        return nullptr;
    }
    return cellAt(index / columns, index % columns);
}

QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) {
        return nullptr;
    }
    const int index = row * columnCount() + column;
    if (const auto found = _cells.find(index); found != _cells.end()) {
        if (QAccessibleInterface* cell = QAccessible::accessibleInterface(found->second)) {
            const QAccessibleTableCellInterface* kept = cell->tableCellInterface();
            // An index means another place once the column count changes: index 4 is row 1, column
            // 0 with four columns but row 1, column 1 with three. A cell kept from the old shape
            // is therefore replaced.
            if (kept->rowIndex() == row && kept->columnIndex() == column) {
                return cell;
            }
        }
        QAccessible::deleteAccessibleInterface(found->second);
        _cells.erase(found);
    }
    auto* cell = new BoardCellAccessible(const_cast<BoardAccessible*>(this), row, column);
    // Registering hands the cell to Qt's cache, so it is deleted through its id, never directly.
    _cells[index] = QAccessible::registerAccessibleInterface(cell);
    return cell;
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Qt's interfaces give their cell interface only through a non-const call.
    auto* asked = const_cast<QAccessibleInterface*>(child);
    // The news must be recognised before the next test, which turns away whatever has no cell
    // interface. Comparing only when an id exists avoids creating the notification just to look
    // for it.
    if (asked != nullptr && _news != 0 && asked == QAccessible::accessibleInterface(_news)) {
        return rowCount() * columnCount();
    }
    if (asked == nullptr || asked->parent() != this || asked->tableCellInterface() == nullptr) {
        return -1;
    }
    const QAccessibleTableCellInterface* cell = asked->tableCellInterface();
    return cell->rowIndex() * columnCount() + cell->columnIndex();
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (cellRect(row, column).contains(x, y)) {
                return cellAt(row, column);
            }
        }
    }
    return nullptr;
}

// Uses the same geometry helpers as the board's layout, in the puzzle widget's coordinates, then
// maps to the screen. The corner is rounded and the side cut to whole pixels, so neighbours don't
// overlap: with c = 33.4 and the origin at 0, columns start at 0, 33 and 67, each 33 wide.
QRect BoardAccessible::cellRect(int row, int column) const {
    const AnimatedPuzzle* board = area()->board();
    const Grid* shown = grid();
    if (board == nullptr || shown == nullptr) {
        return {};
    }
    const RenderPuzzle* puzzle = board->renderPuzzle();
    const QSizeF size(puzzle->size());
    const double c = cellSizeFor(size, shown->colCt(), shown->rowCt());
    const QPointF origin = boardOrigin(size, shown->colCt(), shown->rowCt());
    const QRectF cell(origin + QPointF(column * c, row * c), QSizeF(c, c));
    return QRect(puzzle->mapToGlobal(cell.topLeft().toPoint()),
                 QSize(static_cast<int>(c), static_cast<int>(c)));
}

QString BoardAccessible::columnDescription(int column) const {
    // Spoken numbers start at 1, while the interface counts from 0.
    return QStringLiteral("column %1").arg(column + 1);
}

QString BoardAccessible::rowDescription(int row) const {
    return QStringLiteral("row %1").arg(row + 1);
}

void BoardAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    // Other kinds of change leave the cells in place; cellAt() replaces those whose position no
    // longer matches. After a reset, earlier cell pointers are dead and must be fetched again.
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::ModelReset) {
        dropCells();
    }
}

} // namespace vardello
