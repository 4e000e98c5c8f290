// The solver: see solver.h.
#include "solver.h"

#include "beamsearch.h"
#include "board.h"
#include "pathpolish.h"
#include "smallsearch.h"

#include <bit>
#include <stdexcept>

namespace vardello {

namespace {

// The beam's group tables: each up to a third of the solver's table size and never under two
// million entries, which give groups of three tiles on every 5×5 board of the catalogue (up to
// 27 MB in all, filled in about a second). Groups of two, where two merged pieces of two
// cells leave the tiles 19 or 20 cells, leave the beam stalled at every width on some
// scrambles (Level 10's second grid: a third of them at its narrowest width, against one in
// ten), and the search of last resort takes minutes there.
std::size_t groupTableEntries(std::size_t tableBytes) {
    return std::max(tableBytes / 3, std::size_t{2} << 20);
}

// The beam's widths, narrow first: 300 answers most positions within a few tens of
// milliseconds; the wider tries get through where it stalls. Some positions hold every width
// up to 4,800 in a pit of the guide (Level 12's second grid: one scramble in fifty, stalled
// after 113 layers, at the same guide every time), which 19,200 gets out of in about two
// seconds; its positions take up to 30 MB.
constexpr std::size_t beamWidths[] = {300, 1200, 4800, 19200};
constexpr std::string_view beamNames[] = {"beam 300", "beam 1200", "beam 4800", "beam 19200"};

} // namespace

Solver::Solver(const SolverPosition& anyPositionOfThatBoard, std::size_t tableBytes)
    : _board(anyPositionOfThatBoard._board), _tableBytes(tableBytes) {}

Solver::~Solver() = default;

std::optional<std::vector<Step>> Solver::search(const Cells& start, std::stop_token stop) {
    const Board& board = *_board;
    if (std::popcount(board.cellMask() & ~board.wallMask()) <= 16) {
        if (!_small) {
            std::optional<SmallSearch> small = SmallSearch::of(
                _board, GroupDistances::solverBudget(board.cellCt, _tableBytes), stop);
            if (!small) {
                return std::nullopt; // stopped
            }
            _small = std::make_unique<SmallSearch>(std::move(*small));
        }
        if (std::optional<std::vector<Step>> steps = _small->solve(start, stop)) {
            _lastSearch = "small";
            return steps;
        }
        if (stop.stop_requested()) {
            return std::nullopt;
        }
    }
    if (!_guide) {
        std::optional<GroupGuide> guide =
            GroupGuide::of(_board, groupTableEntries(_tableBytes), stop);
        if (!guide) {
            if (!stop.stop_requested()) {
                throw std::logic_error("group tables do not fit the board");
            }
            return std::nullopt;
        }
        _guide = std::make_unique<GroupGuide>(std::move(*guide));
    }
    if (const std::optional<Cells> searched = _guide->assign(start)) {
        for (std::size_t w = 0; w < std::size(beamWidths); ++w) {
            bool stopped = false;
            std::optional<std::vector<Step>> steps =
                searchBeam(*_guide, *searched, beamWidths[w], stop, stopped);
            if (stopped) {
                return std::nullopt;
            }
            if (steps) {
                _lastSearch = beamNames[w];
                return steps;
            }
        }
    }
    std::optional<std::vector<Step>> steps = searchDeepening(board, *_guide, start, stop);
    if (steps) {
        _lastSearch = "deepening";
    }
    return steps;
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
