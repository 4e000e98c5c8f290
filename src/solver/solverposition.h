// A solver's snapshot of a board: its shape, where every piece stands and where the blank is.
#pragma once

#include "model/direction.h"
#include "model/grid.h"
#include "model/point.h"

#include <memory>
#include <vector>

namespace vardello {

class Board;

// One click of a solution: `cell` is the top-left cell of the piece to click, `direction` the
// way the click moves the line (what Grid::DirectionPieceCanCascade gives for that piece).
// Replaying it on a grid is grid.Cascade(*grid.pieceAt(cell.x, cell.y)).
struct SolverClick {
    Point cell;
    Direction direction;

    friend bool operator==(const SolverClick&, const SolverClick&) = default;
};

// A value copy of a grid's position that owns everything it refers to: cheap to take on the UI
// thread and hand to a worker. Two positions are equal when they belong to the same board
// (same shape, pieces and solution), show the same tile-key matrix, have the blank in the same
// cell and every merged piece in the same place. Tiles with equal keys are interchangeable, as
// in the game; a blank that shares a tile's key is not: it is still told apart by its cell.
// Boards of at most 32 cells with at most 250 distinct kinds of piece.
class SolverPosition {
public:
    // Throws std::invalid_argument for a board larger than the solver handles.
    static SolverPosition of(const Grid& grid);

    int colCt() const;
    int rowCt() const;
    Point blankCell() const;
    // The game's own test: every cell shows the key of the solved position.
    bool isSolved() const;
    // The keys the board shows, blank's key included, as Grid::ComputeTileKeyMatrix gives them.
    TileKeyMatrix tileKeyMatrix() const;
    // Every click that moves something, one per piece that starts a line move.
    std::vector<SolverClick> clicks() const;
    // The position after a click; throws std::invalid_argument for a click that is not legal
    // here (no piece at the cell, not its top-left cell, or a different direction).
    SolverPosition after(SolverClick click) const;

    friend bool operator==(const SolverPosition& a, const SolverPosition& b);

private:
    friend class Solver;
    friend class SolverPlan;
    SolverPosition(std::shared_ptr<const Board> board, std::vector<std::uint8_t> cells)
        : _board(std::move(board)), _cells(std::move(cells)) {}

    std::shared_ptr<const Board> _board;
    std::vector<std::uint8_t> _cells; // a token per cell, rows from the top (see board.h)
};

} // namespace vardello
