// The board's news for a screen reader.
#include "screen/boardnarrator.h"

#include "game/assetbundle.h"
#include "screen/accessibility.h"
#include "screen/boardaccessible.h"
#include "screen/boardarea.h"

#include <QAccessible>

#include <algorithm>
#include <utility>

namespace vardello {

namespace {

// Turns what happens in the followed game into sentences for a screen reader. Following a game
// subscribes to its moves; each move is worded, marked as an undo or redo where it is one, and
// announced together with the board's new state, after which the cell names are compared with the
// last ones sent. The stack of moves taken back and the last count of undoable moves serve to tell
// undo, redo and new moves apart, so both start afresh with each game.
std::vector<Piece*> sorted(std::vector<Piece*> pieces) {
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

Direction opposite(Direction direction) {
    return Direction{-direction.dx, -direction.dy};
}

} // namespace

BoardNarrator::BoardNarrator(BoardArea* area, std::shared_ptr<const AssetBundle> bundle)
    : QObject(area), _area(area), _bundle(std::move(bundle)) {
    setObjectName(QStringLiteral("boardNarrator"));
    connect(area, &BoardArea::nothingMoved, this, &BoardNarrator::nothingMoved);
}

BoardNarrator* BoardNarrator::of(const QObject* area) {
    return area == nullptr ? nullptr
                           : area->findChild<BoardNarrator*>(QString(), Qt::FindDirectChildrenOnly);
}

QString BoardNarrator::patchesAssetName(const QString& folder) {
    return QStringLiteral("assets/images/") + folder + QStringLiteral("/patches.txt");
}

void BoardNarrator::follow(std::shared_ptr<Game> game, const QString& designFolder) {
    if (designFolder != _folder) {
        _folder = designFolder;
        // A few hundred bytes, read once per design; a design without descriptions has none.
        const AssetRead read = _bundle ? _bundle->read(patchesAssetName(_folder)) : AssetRead{};
        _patches = read.ok ? parsePatchDescriptions(read.bytes) : PatchDescriptions{};
    }
    // The old subscription ends before the game is replaced, since moved() reads whichever game is
    // current and would otherwise pair an old game's move with the new grid.
    _subscription.cancel();
    _game = std::move(game);
    _taken.clear();
    _movesToUndo = _game->movesToUndo();
    _subscription = _game->listen([this](const Game::Move& move) { moved(move); });
    // Compared before the column count is overwritten below. Both tests are needed: 4 × 3 and 3 ×
    // 4 have the same 12 cells but differ in columns, while 4 × 3 and 4 × 4 differ only in the
    // number of cells. After stop() the names are empty, so a returning board counts as reshaped.
    const bool reshaped = _colCt != _game->grid()->colCt() ||
                          _cellNames.size() != static_cast<qsizetype>(_game->grid()->colCt() *
                                                                      _game->grid()->rowCt());
    _colCt = _game->grid()->colCt();
    // A new board takes the keyboard focus, and a screen reader reads it then: no news.
    announce(boardState(*_game->grid()), false);
    followCells(reshaped);
}

void BoardNarrator::stop() {
    _subscription.cancel();
    _game.reset();
    _taken.clear();
    announce(QStringLiteral("Loading the pictures."), false);
    // With the game gone the new list of names is empty, so a reset is sent only if there were
    // cells to remove.
    followCells(!_cellNames.isEmpty());
}

void BoardNarrator::hint(Point cell, Direction direction) {
    if (_game) {
        announce(hintSentence(*_game->grid(), cell, direction));
    }
}

void BoardNarrator::nothingMoved(Direction direction, bool line) {
    // Said each time, so a player knows the key was heard and where the blank is.
    if (_game) {
        announce(nothingSlidesSentence(direction, line) + QLatin1Char(' ') +
                 boardState(*_game->grid()));
    }
}

void BoardNarrator::moved(const Game::Move& move) {
    const Grid& grid = *_game->grid();
    const std::size_t movesToUndo = _game->movesToUndo();
    QString what = moveSentence(grid, move);
    // "Undo: slid left from …".
    const auto after = [&what](const char* command) {
        if (!what.isEmpty()) {
            what[0] = what[0].toLower();
        }
        what = QLatin1String(command) + what;
    };
    // Only an undo lowers the count of moves that can be undone. The move recorded is the backward
    // slide, so its redo will run in the opposite direction.
    if (movesToUndo < _movesToUndo) {
        _taken.push_back(Taken{sorted(move.pieces), move.direction});
        after("Undo: ");
    } else if (!_taken.empty() && _taken.back().pieces == sorted(move.pieces) &&
               opposite(_taken.back().direction) == move.direction &&
               _game->canRedo() == (_taken.size() > 1)) {
        _taken.pop_back();
        after("Redo: ");
    } else {
        _taken.clear();
    }
    _movesToUndo = movesToUndo;
    announce(what + QLatin1Char(' ') + boardState(grid));
    followCells(false);
}

void BoardNarrator::announce(const QString& text, bool news) {
    // Stored before the event is sent, because a screen reader may ask for the description while
    // handling it.
    _description = text;
    // Sent whether or not a screen reader listens now: Qt hands the event on only to one that
    // does, and one that starts later asks for the description itself.
    QAccessibleEvent event(_area, QAccessible::DescriptionChanged);
    tellScreenReader(event);
    if (!news) {
        return;
    }
    if (auto* table =
            dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(_area))) {
        showNotificationAnew(table->news());
    }
}

QStringList BoardNarrator::currentCellNames() const {
    QStringList names;
    if (!_game) {
        return names;
    }
    const Grid& grid = *_game->grid();
    for (int y = 0; y < grid.rowCt(); ++y) {
        for (int x = 0; x < grid.colCt(); ++x) {
            names << cellName(grid, Point{x, y});
        }
    }
    return names;
}

void BoardNarrator::followCells(bool reshaped) {
    const QStringList names = currentCellNames();
    // The new names are stored before any early return, so the next comparison starts from the
    // present board even if no cell events go out.
    const QStringList before = std::exchange(_cellNames, names);
    if (reshaped) {
        // Other rows and columns: the cells are made anew.
        QAccessibleTableModelChangeEvent reset(_area, QAccessibleTableModelChangeEvent::ModelReset);
        tellScreenReader(reset);
        QAccessibleEvent reorder(_area, QAccessible::ObjectReorder);
        tellScreenReader(reorder);
        return;
    }
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(_area);
    if (table == nullptr || table->tableInterface() == nullptr || _colCt == 0) {
        return;
    }
    int firstRow = -1;
    int lastRow = -1;
    int firstColumn = _colCt;
    int lastColumn = -1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i < before.size() && names[i] == before[i]) {
            continue;
        }
        // The names run row by row: with 4 columns, index 6 is row 1, column 2.
        const int row = static_cast<int>(i) / _colCt;
        const int column = static_cast<int>(i) % _colCt;
        if (QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column)) {
            QAccessibleEvent changed(cell, QAccessible::NameChanged);
            tellScreenReader(changed);
            if (!_patches.empty()) {
                QAccessibleEvent pictured(cell, QAccessible::DescriptionChanged);
                tellScreenReader(pictured);
            }
        }
        // Rows only grow along the list, so the first and last changed cells give their range,
        // while columns need a minimum and maximum. With 4 columns, changes at 6 and 10 give rows
        // 1 to 2 and column 2 alone.
        firstRow = firstRow < 0 ? row : firstRow;
        lastRow = row;
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
    }
    // Still -1 when no name changed, and then no table change is sent.
    if (firstRow >= 0) {
        QAccessibleTableModelChangeEvent data(_area, QAccessibleTableModelChangeEvent::DataChanged);
        data.setFirstRow(firstRow);
        data.setLastRow(lastRow);
        data.setFirstColumn(firstColumn);
        data.setLastColumn(lastColumn);
        tellScreenReader(data);
    }
}

} // namespace vardello
