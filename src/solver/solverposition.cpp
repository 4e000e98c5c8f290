// A solver's snapshot of a board.
#include "solverposition.h"

#include "board.h"

#include <stdexcept>

namespace vardello {

namespace {

// Cuts the token array to the board's own cells, so positions of one board hold vectors of equal
// length that compare directly. The blank's cell is not kept apart: cellsOf() finds it again from
// the tokens.
std::vector<std::uint8_t> stored(const Cells& cells, const Board& board) {
    return {cells.token.begin(), cells.token.begin() + board.cellCt};
}

} // namespace

SolverPosition SolverPosition::of(const Grid& grid) {
    std::shared_ptr<const Board> board = Board::of(grid);
    // Needs the board, so it runs as its own statement before the next line moves the pointer
    // away.
    std::vector<std::uint8_t> cells = stored(board->cellsOf(grid), *board);
    return SolverPosition(std::move(board), std::move(cells));
}

int SolverPosition::colCt() const {
    return _board->colCt;
}

int SolverPosition::rowCt() const {
    return _board->rowCt;
}

Point SolverPosition::blankCell() const {
    const Cells cells = _board->cellsOf(_cells);
    // Cells count along the rows: with 4 columns, cell 6 is x 2, y 1.
    return Point{cells.blank % _board->colCt, cells.blank / _board->colCt};
}

bool SolverPosition::isSolved() const {
    return _board->isSolved(_board->cellsOf(_cells));
}

TileKeyMatrix SolverPosition::tileKeyMatrix() const {
    const std::vector<TileKey> keys = _board->keysOf(_board->cellsOf(_cells));
    // Column first: matrix[x][y], while keys runs row by row.
    TileKeyMatrix matrix(static_cast<std::size_t>(_board->colCt),
                         std::vector<TileKey>(static_cast<std::size_t>(_board->rowCt)));
    for (int c = 0; c < _board->cellCt; ++c) {
        matrix[static_cast<std::size_t>(c % _board->colCt)]
              [static_cast<std::size_t>(c / _board->colCt)] = keys[static_cast<std::size_t>(c)];
    }
    return matrix;
}

std::vector<SolverClick> SolverPosition::clicks() const {
    std::vector<SolverClick> result;
    // Axis 0 stands for no previous click, so clicks along both the row and the column are listed.
    _board->forEachClick(_board->cellsOf(_cells), 0, [&](const Cells&, Step step) {
        result.push_back({Point{step.cell % _board->colCt, step.cell / _board->colCt},
                          directionOf(step.direction)});
    });
    return result;
}

SolverPosition SolverPosition::after(SolverClick click) const {
    const Cells cells = _board->cellsOf(_cells);
    std::optional<Cells> next;
    // Legality is tested by looking for the click among those the board offers; next stays empty
    // if none matches.
    _board->forEachClick(cells, 0, [&](const Cells& moved, Step step) {
        if (!next && step.cell == click.cell.y * _board->colCt + click.cell.x &&
            directionOf(step.direction) == click.direction) {
            next = moved;
        }
    });
    if (!next) {
        throw std::invalid_argument("not a legal click in this position");
    }
    return SolverPosition(_board, stored(*next, *_board));
}

bool operator==(const SolverPosition& a, const SolverPosition& b) {
    // Tokens have meaning only within their board, so both must agree. Positions reached through
    // after() share one board pointer, which spares them sameBoardAs().
    return a._cells == b._cells && (a._board == b._board || a._board->sameBoardAs(*b._board));
}

} // namespace vardello
