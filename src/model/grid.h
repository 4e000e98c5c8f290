// One board: its cells, pieces, blank, the tile keys of the solved position, the solved flag,
// the move counter and two change notifications; also the layout parser and the move rules.
#pragma once

#include "direction.h"
#include "notifier.h"
#include "piece.h"
#include "point.h"
#include "tilekey.h"

#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace vardello {

// One key per cell, stored as columns of rows: matrix[x][y].
using TileKeyMatrix = std::vector<std::vector<TileKey>>;

class Grid {
public:
    // Builds the solved grid that a layout string describes on colCt columns and rowCt rows, or
    // returns nullptr when the layout is malformed. Never throws on bad input.
    static std::shared_ptr<Grid> Parse(int colCt, int rowCt, std::string_view layout);
    // An independent deep copy with fresh notifications; keeps the move counter and solved flag.
    static std::shared_ptr<Grid> copy(const Grid& other);

    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;
    ~Grid() = default;

    int colCt() const { return _colCt; }
    int rowCt() const { return _rowCt; }
    int maxX() const { return _colCt - 1; }
    int maxY() const { return _rowCt - 1; }
    Point blankCell() const { return _blankCell; }
    TileKey blankTileKey() const { return _blankTileKey; }
    int moveCt() const { return _moveCt; }
    bool isSolved() const { return _isSolvedState; }
    // Every piece, in layout order; never reordered.
    const std::vector<std::unique_ptr<Piece>>& pieces() const { return _pieces; }

    // The piece covering a cell, or nullptr for the blank; throws std::invalid_argument for a
    // cell outside the board.
    Piece* pieceAt(int column, int row) const;

    TileKeyMatrix ComputeTileKeyMatrix() const;
    TileKeyMatrix solutionTileKeyMatrix() const { return nested(_solutionKeys); }
    // The distinct keys of the solved position, ascending, the blank's key included.
    std::vector<TileKey> uniqueTilePatternKeys() const;

    // Both fire once for every piece moved (a line move fires once per piece), the solved change
    // first, whether or not the move changed isSolved(): a listener reads the flag itself. They
    // are delivered later, when the grid's queue is drained.
    Notifier& solvedChangeStream() { return _solvedChange; }
    Notifier& gridChangeStream() { return _gridChange; }
    NotificationQueue& notifications() { return _notifications; }

    // Move rules.
    Direction DirectionPieceCanMove(const Piece& piece) const;
    Direction DirectionPieceCanCascade(const Piece& piece) const;
    // The line move of a click: the pieces moved, next to the blank first and the clicked piece
    // last, or nullopt when the piece starts no line move. Counts as one move.
    std::optional<std::vector<Piece*>> Cascade(Piece& piece);
    // Moves a piece one cell; the direction must be the one DirectionPieceCanMove gives.
    void Translate(Piece& piece, Direction direction, bool deferUpdateSolved);
    // Moves the one piece that can slide in a direction and returns it, or nullptr.
    Piece* ShiftDirection(Direction direction, bool deferUpdateSolved = false);
    // The cell of the blank's row or column, on the side the direction comes from, farthest
    // from the blank whose piece a click would move as a line in that direction; nullopt when
    // no piece can slide that way at all. A click there makes the longest line move that way.
    std::optional<Point> FarthestCascadeCell(Direction direction) const;

    // Taking a move back sets the counter to what it read before that move (the reverse line
    // move itself would count one more).
    void restoreMoveCt(int moveCt) { _moveCt = moveCt; }

    // n random legal single-piece moves, then moveCt 0 and a fresh solved flag. Throws
    // std::logic_error when n > 0 and no piece can slide into the blank (it would never end).
    void randomize(std::mt19937_64& random, int n);

private:
    // Cells are kept column after column, like the tile-key matrix: cell (x, y) is at
    // x * rowCt + y. Flat storage keeps the solved test after every move cheap.
    using CellMatrix = std::vector<Piece*>;

    Grid(int colCt, int rowCt, CellMatrix mx, std::vector<std::unique_ptr<Piece>> pieces,
         Point blankCell, TileKey blankTileKey);
    Grid(const Grid& other, int /*copyTag*/);

    bool _isSolved() const;
    void computeKeys(TileKey* keys) const;
    std::size_t cellIndex(int column, int row) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(_rowCt) +
               static_cast<std::size_t>(row);
    }
    Piece*& cell(int column, int row) { return _mx[cellIndex(column, row)]; }
    Piece* cell(int column, int row) const { return _mx[cellIndex(column, row)]; }
    bool isEmpty(int column, int row) const { return cell(column, row) == nullptr; }
    Piece* pieceThatCanMove(Direction direction) const;
    TileKeyMatrix nested(const std::vector<TileKey>& flat) const;

    int _colCt;
    int _rowCt;
    CellMatrix _mx;
    std::vector<std::unique_ptr<Piece>> _pieces;
    Point _blankCell;
    TileKey _blankTileKey;
    std::vector<TileKey> _solutionKeys; // flat, like the cells
    // The queue is declared before the notifications that post into it, so it outlives them.
    NotificationQueue _notifications;
    Notifier _solvedChange{_notifications};
    Notifier _gridChange{_notifications};
    bool _isSolvedState = false;
    int _moveCt = 0;
};

} // namespace vardello
