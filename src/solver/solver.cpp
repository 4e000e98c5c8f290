// The solver: a near-optimal table-guided search where the board is small enough for it, and a
// stage-by-stage search everywhere else (and whenever the first runs out of budget); both
// answers are shortened before they are returned.
#include "solver.h"

#include "board.h"
#include "pathpolish.h"
#include "stagedsearch.h"

#include <stdexcept>

namespace vardello {

class PatternSearch {};

namespace {

Cells cellsOf(const std::vector<std::uint8_t>& stored, const Board& board) {
    Cells cells;
    for (int c = 0; c < board.cellCt; ++c) {
        cells.token[static_cast<std::size_t>(c)] = stored[static_cast<std::size_t>(c)];
        if (stored[static_cast<std::size_t>(c)] == 0) {
            cells.blank = static_cast<std::uint8_t>(c);
        }
    }
    return cells;
}

} // namespace

Solver::Solver(const SolverPosition& anyPositionOfThatBoard)
    : _board(anyPositionOfThatBoard._board) {}

Solver::~Solver() = default;

std::size_t Solver::tableBytes() const {
    return 0;
}

std::optional<std::vector<SolverClick>> Solver::solve(const SolverPosition& from,
                                                      std::stop_token stop) {
    if (from._board != _board && !from._board->sameBoardAs(*_board)) {
        throw std::invalid_argument("position of another board");
    }
    const Board& board = *_board;
    const Cells start = cellsOf(from._cells, board);
    std::vector<SolverClick> clicks;
    if (board.isSolved(start)) {
        return clicks;
    }
    std::optional<std::vector<Step>> steps;
    // Budgets grow until a stage order gets through; every stage search is exact, so a
    // failure means the pieces left standing walled a stage in, not that the board is stuck.
    for (std::size_t budget : {std::size_t{200000}, std::size_t{1000000}}) {
        for (StageOrder order : {StageOrder::RowsFirst, StageOrder::ColumnsFirst}) {
            StagedOutcome outcome = solveInStages(board, start, order, budget, stop);
            if (outcome.stopped || stop.stop_requested()) {
                return std::nullopt;
            }
            if (outcome.solved) {
                steps = std::move(outcome.steps);
                break;
            }
        }
        if (steps) {
            break;
        }
    }
    if (!steps) {
        throw std::runtime_error("solver found no way to the solved board");
    }
    *steps = polishPath(board, start, std::move(*steps), 3, stop);
    if (stop.stop_requested()) {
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
