// The solver: see solver.h.
#include "solver.h"

#include "beamsearch.h"
#include "board.h"
#include "pathpolish.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace vardello {

namespace {

// The guide's tables, each a third of the solver's table size, within limits measured on the
// catalogue (a table's entries take a byte each and fill in about 150 ns):
// - 5×5: never under two million entries, which give groups of three tiles on every board (up
//   to 27 MB in all, filled in about a second). Groups of two, where two merged pieces of two
//   cells leave the tiles 19 or 20 cells, leave the beam stalled at every width on some
//   scrambles (Level 10's second grid: a third of them at its narrowest width, against one in
//   ten), and the search of last resort takes minutes there.
// - 4×4: at most two million, groups of four tiles (6 MB, filled in 0.3–1.4 s): with 256 K
//   answers went up to 1.33 × the shortest, and 1 M answered about as well as 2 M.
// - Up to 12 open cells: at most one million, whose answers were as short as with two (with
//   256 K, up to 1.3 × the shortest on the ring designs, whose look-alikes lie far apart).
// - Never under 64 K on the small boards (groups of three tiles on 4×4), so that the smallest
//   tables the tests ask for still lead the beam to an answer.
std::size_t groupTableEntries(const Board& board, std::size_t tableBytes) {
    const int openCellCt = std::popcount(board.cellMask() & ~board.wallMask());
    const std::size_t share = tableBytes / 3;
    if (openCellCt > 16) {
        return std::max(share, std::size_t{2} << 20);
    }
    return std::clamp(share, std::size_t{64} << 10,
                      openCellCt > 12 ? std::size_t{2} << 20 : std::size_t{1} << 20);
}

} // namespace

Solver::Solver(const SolverPosition& anyPositionOfThatBoard, std::size_t tableBytes)
    : _board(anyPositionOfThatBoard._board), _tableBytes(tableBytes) {}

Solver::~Solver() = default;

std::optional<std::vector<Step>> Solver::search(const Cells& start, std::stop_token stop) {
    if (_guides.empty()) {
        std::optional<std::vector<GroupGuide>> guides =
            GroupGuide::allOf(_board, groupTableEntries(*_board, _tableBytes), stop);
        if (!guides) {
            if (!stop.stop_requested()) {
                throw std::logic_error("group tables do not fit the board");
            }
            return std::nullopt;
        }
        _guides = std::move(*guides);
    }
    return searchGuided(*_board, _guides, start, stop, _lastSearch);
}

std::optional<std::vector<SolverClick>> Solver::solve(const SolverPosition& from,
                                                      std::stop_token stop) {
    if (from._board != _board && !from._board->sameBoardAs(*_board)) {
        throw std::invalid_argument("position of another board");
    }
    _lastSearch = {};
    const Board& board = *_board;
    const Cells start = board.cellsOf(from._cells);
    std::vector<SolverClick> clicks;
    if (board.isSolved(start)) {
        return clicks;
    }
    std::optional<std::vector<Step>> steps = search(start, stop);
    if (!steps || stop.stop_requested()) {
        _lastSearch = {};
        return std::nullopt;
    }
    *steps = polishPath(board, start, std::move(*steps), 3, stop);
    if (stop.stop_requested()) {
        _lastSearch = {};
        return std::nullopt;
    }
    clicks.reserve(steps->size());
    for (const Step& step : *steps) {
        clicks.push_back(
            {Point{step.cell % board.colCt, step.cell / board.colCt}, directionOf(step.direction)});
    }
    return clicks;
}

} // namespace vardello
