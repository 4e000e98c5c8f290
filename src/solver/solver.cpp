// The solver: on boards of up to 16 cells a search over group distance tables; on larger ones
// a stage-by-stage search, a search over the whole board guided by tables of groups of tiles
// and one guided by tables of single tiles, tried in turn with growing budgets (the one that
// worked last time on this board ahead). Answers are shortened before they are returned.
#include "solver.h"

#include "board.h"
#include "lookalikes.h"
#include "pathpolish.h"
#include "smallsearch.h"
#include "stagedsearch.h"
#include "wholesearch.h"

#include <bit>
#include <iterator>
#include <random>
#include <stdexcept>

namespace vardello {

namespace {

// The whole-board search keeps about 80 bytes per position: 300k positions stay near 25 MB.
constexpr std::size_t wholeSearchNodes = 300000;

// The exact tables of the stages on the larger boards: on 5×5 a stage of up to three tiles
// takes at most 1.5 MB and fills within about 0.3 s; those kept serve every later question.
constexpr std::size_t stageTablesBytes = std::size_t{16} << 20;
constexpr std::size_t stageTableBytes = std::size_t{4} << 20;

// The tables of the search over the whole of a larger board: three sets, each splitting the
// tiles into groups, each table up to a sixth of the solver's table size. At the full size
// that is a million entries, groups of three tiles: 11 MB in all on 5×5, filled in about
// 0.4 s.
std::size_t groupGuideEntries(std::size_t tableBytes) {
    return tableBytes / 6;
}
// Boards with more ways to tell their look-alikes apart search with them on one token.
constexpr std::size_t maxGroupAssignments = 6;
// Its longer try keeps about 90 bytes per position: 300k positions stay near 27 MB.
constexpr std::size_t groupSearchNodes = 300000;

} // namespace

struct Solver::Rest {
    Board::Rest board;
    bool free = false;                   // see restFor
    std::unique_ptr<SmallSearch> search; // its tables, filled when first asked
};

Solver::Rest* Solver::restFor(std::uint32_t still, std::stop_token stop) {
    still &= ~_board->wallMask();
    const auto known = std::find_if(_rests.begin(), _rests.end(),
                                    [&](const auto& rest) { return rest->board.still == still; });
    if (known != _rests.end()) {
        return known->get();
    }
    auto rest = std::make_unique<Rest>();
    rest->board = _board->withStill(still);
    // Where the pieces standing leave the rest little room (corridors, a pocket holding the
    // wrong tile), most of its positions cannot be solved at all. Small tables tell: on the
    // catalogue's boards 0.89 or more of their entries are reached where the rest is free, at
    // most 0.35 where it is not.
    const std::optional<GroupDistances> probe = GroupDistances::of(
        *rest->board.board, {std::size_t{64} << 10, std::size_t{128} << 10}, stop);
    if (stop.stop_requested()) {
        return nullptr;
    }
    rest->free = probe && probe->reachedShare() >= 0.5;
    _rests.push_back(std::move(rest));
    return _rests.back().get();
}

std::optional<std::vector<Step>> Solver::finishRest(std::uint32_t still, const Cells& cells,
                                                    std::stop_token stop) {
    Rest* rest = restFor(still, stop);
    if (rest == nullptr || !rest->free) {
        return std::nullopt;
    }
    if (!rest->search) {
        const Board& board = *rest->board.board;
        const int open = std::popcount(board.cellMask() & ~board.wallMask());
        std::optional<SmallSearch> small = SmallSearch::of(
            rest->board.board, GroupDistances::solverBudget(open, _tableBytes), stop);
        if (!small) {
            rest->free = stop.stop_requested(); // asked again after a stop
            return std::nullopt;
        }
        // Two sets of tables at most: the older goes.
        auto withTables = [](const auto& other) { return other->search != nullptr; };
        if (std::count_if(_rests.begin(), _rests.end(), withTables) >= 2) {
            (*std::find_if(_rests.begin(), _rests.end(), withTables))->search.reset();
        }
        rest->search = std::make_unique<SmallSearch>(std::move(*small));
    }
    return rest->search->solve(rest->board.cellsOf(cells), stop);
}

Solver::Solver(const SolverPosition& anyPositionOfThatBoard, std::size_t tableBytes)
    : _board(anyPositionOfThatBoard._board), _tableBytes(tableBytes) {}

Solver::~Solver() = default;

std::optional<std::vector<SolverClick>> Solver::solve(const SolverPosition& from,
                                                      std::stop_token stop) {
    if (from._board != _board && !from._board->sameBoardAs(*_board)) {
        throw std::invalid_argument("position of another board");
    }
    const Board& board = *_board;
    const Cells start = board.cellsOf(from._cells);
    std::vector<SolverClick> clicks;
    if (board.isSolved(start)) {
        return clicks;
    }
    // Budgets grow until a stage plan gets through; a stage that runs out of positions means
    // the pieces left standing walled it in, not that the board is stuck. The plan that worked
    // last time goes first: on one board the same plan keeps working.
    if (_plans.empty()) {
        _plans = stagePlans(board, 8);
        _plansOrdered = board.cellCt <= 16;
    }
    if (!_plansOrdered) {
        // Plans that leave a free rest for the finishing search go first, cheapest first
        // among them.
        std::vector<bool> free;
        for (const StagePlan& plan : _plans) {
            std::uint32_t still = board.wallMask();
            for (const std::vector<int>& group : plan.groups) {
                if (std::popcount(board.cellMask() & ~still) <= finishCells) {
                    break;
                }
                for (int c : group) {
                    still |= 1U << c;
                }
            }
            const Rest* rest = restFor(still, stop);
            if (rest == nullptr) {
                return std::nullopt;
            }
            free.push_back(rest->free);
        }
        std::vector<StagePlan> ordered;
        for (bool first : {true, false}) {
            for (std::size_t i = 0; i < _plans.size(); ++i) {
                if (free[i] == first) {
                    ordered.push_back(std::move(_plans[i]));
                }
            }
        }
        _plans = std::move(ordered);
        _plansOrdered = true;
        if (std::find(free.begin(), free.end(), true) == free.end()) {
            // No plan leaves a free rest: the stages rarely get through, and they take longest
            // to fail.
            _ways = {Way::groups, Way::whole, Way::stages};
        }
    }
    std::optional<std::vector<Step>> steps;
    StageFinish finish;
    if (board.cellCt > 16) {
        if (!_stageTables) {
            _stageTables = std::make_unique<StageTables>(stageTablesBytes, stageTableBytes);
        }
        finish = [&](std::uint32_t still, const Cells& cells) {
            return finishRest(still, cells, stop);
        };
    }
    auto tryOrders = [&](const Cells& origin, std::size_t budget,
                         std::size_t planCt = ~std::size_t{0}) -> bool {
        for (std::size_t k = 0; k < std::min(planCt, _plans.size()); ++k) {
            const std::size_t o = (_preferredOrder + k) % _plans.size();
            StagedOutcome outcome =
                solveInStages(board, origin, _plans[o], budget, _plans[o].weight, stop, finish,
                              _stageTables.get());
            if (outcome.stopped || stop.stop_requested()) {
                return false;
            }
            if (outcome.solved) {
                _preferredOrder = o;
                steps = std::move(outcome.steps);
                return true;
            }
        }
        return false;
    };
    // Boards that wall the stages in (merged pieces splitting the board into parts that trade
    // no tiles once a row is placed) go to the search over the whole board, which locks
    // nothing. Weights from greedy to careful: each fails on other positions.
    auto tryWhole = [&](const Cells& origin, std::initializer_list<int> weights,
                        std::size_t nodes) -> bool {
        if (!_guide) {
            std::optional<TileDistances> guide = TileDistances::of(board, stop);
            if (!guide) {
                return false;
            }
            _guide = std::make_unique<TileDistances>(std::move(*guide));
        }
        for (int weight : weights) {
            bool stopped = false;
            std::optional<std::vector<Step>> found =
                searchWholeBoard(board, *_guide, origin, ~0U, nodes, weight, stop, stopped);
            if (stopped) {
                return false;
            }
            if (found) {
                _preferWhole = true;
                steps = std::move(found);
                return true;
            }
        }
        return false;
    };
    // Larger boards: a guide of tables that each follow a few tiles together with the blank
    // and every merged piece (see searchWithGroups). Where a pair of look-alikes or so could
    // swap, the search goes for one solved position with its tiles told apart, the assignment
    // the order of the pieces allows: the tables then see which of the two goes where (on
    // Level 12's second grid it gets through from 40 scrambles in 50 within its budget, 27
    // without).
    // The board the group search runs on: the game's, or the same with its tiles apart.
    auto guided = [&]() -> const Board& {
        return _groupLookAlikes ? *_groupLookAlikes->apart() : board;
    };
    auto tryGroups = [&](const Cells& origin, std::size_t nodes, int care = 0) -> bool {
        if (_groupGuides.empty()) {
            auto lookAlikes = std::make_shared<const LookAlikes>(_board);
            _groupLookAlikes.reset();
            if (lookAlikes->assignmentCt() > 1 &&
                lookAlikes->assignmentCt() <= maxGroupAssignments) {
                _groupLookAlikes = std::move(lookAlikes);
            }
            for (int order = 0; order < 3; ++order) {
                std::optional<GroupDistances> guide =
                    GroupDistances::disjoint(guided(), groupGuideEntries(_tableBytes), order, stop);
                if (!guide) {
                    _groupGuides.clear();
                    return false;
                }
                _groupGuides.push_back(std::move(*guide));
            }
        }
        Cells searched = origin;
        if (_groupLookAlikes) {
            const std::optional<Cells> apart = _groupLookAlikes->assign(
                origin, [this](const Cells& cells) { return groupGuideSum(_groupGuides, cells); });
            if (!apart) {
                return false;
            }
            searched = *apart;
        }
        bool stopped = false;
        steps = searchWithGroups(guided(), _groupGuides, searched, nodes, care, stop, stopped);
        return steps.has_value();
    };
    // A few random clicks first give the searches other pieces to start from; the shortening
    // pass below removes what they wasted.
    std::mt19937 random(12345);
    auto detoured = [&](auto&& search) {
        std::vector<Step> detour;
        Cells cells = start;
        for (int i = 0; i < 12; ++i) {
            std::vector<std::pair<Cells, Step>> next;
            board.forEachClick(
                cells, 0, [&](const Cells& after, Step step) { next.emplace_back(after, step); });
            const auto& [after, step] = next[random() % next.size()];
            cells = after;
            detour.push_back(step);
        }
        if (search(cells)) {
            detour.insert(detour.end(), steps->begin(), steps->end());
            steps = std::move(detour);
        }
    };
    if (board.cellCt > 16) {
        // Short tries of three ways, the one that answered last on this board first: on one
        // board the same way tends to keep working. Where the merged pieces leave the stages a
        // free rest the stages answer within milliseconds; elsewhere (two long pieces cutting
        // the board in corridors) the searches over the whole board do, each on positions
        // where the others stall.
        auto tryWay = [&](Way way) {
            const bool answered = way == Way::stages   ? tryOrders(start, 100000, 1)
                                  : way == Way::groups ? tryGroups(start, 30000)
                                                       : tryWhole(start, {3, 50}, 100000);
            if (answered) {
                const auto at = std::find(_ways.begin(), _ways.end(), way);
                std::rotate(_ways.begin(), at, at + 1);
            }
        };
        // Stages that come last (no plan leaves a free rest, and they have not answered since)
        // take longest to fail: their try waits until the searches over the whole board have
        // had theirs. Measured on Level 12's grids: the median answer three times sooner, the
        // slowest in twenty twice as soon.
        const bool stagesLast = _ways.back() == Way::stages;
        for (const Way way : std::array(_ways)) {
            if (!steps && !stop.stop_requested() && !(stagesLast && way == Way::stages)) {
                tryWay(way);
            }
        }
        auto detours = [&](int count) {
            for (int attempt = 0; !steps && !stop.stop_requested() && attempt < count; ++attempt) {
                detoured([&](const Cells& cells) {
                    return tryGroups(cells, 30000) ||
                           (!stop.stop_requested() && tryWhole(cells, {3, 50}, 100000));
                });
            }
        };
        detours(3);
        for (int care : {0, 1}) {
            if (!steps && !stop.stop_requested()) {
                tryGroups(start, groupSearchNodes, care);
            }
        }
        detours(9);
        if (stagesLast && !steps && !stop.stop_requested()) {
            tryWay(Way::stages);
        }
        if (!steps && !stop.stop_requested()) {
            tryOrders(start, 100000);
        }
    } else {
        // Small boards: the search over group distance tables gives answers close to the
        // shortest; the ways below stay as the fallback.
        if (!_small) {
            std::optional<SmallSearch> small = SmallSearch::of(
                _board, GroupDistances::solverBudget(board.cellCt, _tableBytes), stop);
            if (small) {
                _small = std::make_unique<SmallSearch>(std::move(*small));
            }
        }
        if (_small) {
            steps = _small->solve(start, stop);
        }
        // Short tries of both first, the one that worked last time ahead.
        if (!steps && _preferWhole && !stop.stop_requested()) {
            tryWhole(start, {2}, 30000);
        }
        if (!steps && !stop.stop_requested()) {
            tryOrders(start, 20000);
        }
        if (!steps && !stop.stop_requested()) {
            tryWhole(start, {2, 3}, 100000);
        }
        if (!steps && !stop.stop_requested()) {
            tryOrders(start, 100000);
        }
        if (!steps && !stop.stop_requested()) {
            tryWhole(start, {3, 50}, wholeSearchNodes);
        }
        for (int attempt = 0; !steps && !stop.stop_requested() && attempt < 8; ++attempt) {
            detoured([&](const Cells& cells) {
                return tryWhole(cells, {3, 50}, wholeSearchNodes);
            });
        }
    }
    // Last: the stages with bigger budgets and the whole search with other weights. Their
    // searches are the largest: the group tables go first (they are made again when asked).
    if (!steps && !stop.stop_requested()) {
        _groupGuides.clear();
    }
    if (!steps && !stop.stop_requested() && !tryOrders(start, 400000) && !stop.stop_requested()) {
        tryWhole(start, {10, 2}, wholeSearchNodes);
    }
    if (stop.stop_requested()) {
        return std::nullopt;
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
