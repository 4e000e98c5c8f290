// The solver: the clicks that take a position of one board to its solved pattern.
//
// Thread rules: a Solver is made for one board and may be handed to a worker thread; solve()
// is called from one thread at a time (it keeps tables between calls and is not locked).
// SolverPosition values are immutable and may be shared between threads freely. Tables are
// built inside solve(), never in the constructor, and freed with the Solver.
#pragma once

#include "solverplan.h"
#include "solverposition.h"
#include "stageplan.h"

#include <array>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace vardello {

class Board;
struct Cells;
struct Step;
class SmallSearch;
class TileDistances;
class StageTables;
class GroupDistances;
class LookAlikes;

class Solver {
public:
    // The distance tables of a board of up to 16 cells, filled on the first question: 6 MB
    // take under a second on 4×4 and give answers within about 1.15 × the shortest. Smaller
    // tables are quicker to fill and give longer answers. On 5×5 boards the same size serves
    // the last 16 cells the stages leave, and each of the whole-board search's group tables
    // takes up to a sixth of it.
    static constexpr std::size_t defaultTableBytes = std::size_t{6} << 20;

    // Any position of the board: only the board's shape and solution are taken from it.
    explicit Solver(const SolverPosition& anyPositionOfThatBoard,
                    std::size_t tableBytes = defaultTableBytes);
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Clicks from `from` to a solved position (none when it is solved already), each legal in
    // the position the ones before it leave. nullopt only when `stop` was requested, which it
    // notices within a few milliseconds. Throws std::invalid_argument for a position of
    // another board, and std::runtime_error when every way runs out of budget: the stages in
    // every plan, the whole-board searches and those again from random detours (no catalogue
    // board has come to that).
    std::optional<std::vector<SolverClick>> solve(const SolverPosition& from,
                                                  std::stop_token stop = {});

private:
    std::shared_ptr<const Board> _board;
    std::unique_ptr<TileDistances> _guide; // for the whole-board search, built on first use
    // Larger boards: sets of tables that split the tiles in groups, for the search they guide
    // (searchWithGroups), built on first use.
    std::vector<GroupDistances> _groupGuides;
    std::shared_ptr<const LookAlikes> _groupLookAlikes; // where they guide it with tiles apart
    std::unique_ptr<SmallSearch> _small; // for boards of up to 16 cells, built on first use
    // Larger boards, once the stages leave 16 cells or fewer moving: the search over group
    // distance tables for what is left, per set of cells standing; restFor says whether the
    // rest is free enough to be worth tables (nullptr when stopped).
    struct Rest;
    std::vector<std::unique_ptr<Rest>> _rests;
    std::unique_ptr<StageTables> _stageTables; // exact tables of the stages, larger boards
    Rest* restFor(std::uint32_t still, std::stop_token stop);
    std::optional<std::vector<Step>> finishRest(std::uint32_t still, const Cells& cells,
                                                std::stop_token stop);
    std::size_t _tableBytes;
    std::vector<StagePlan> _plans;   // stage plans, cheapest first, made on first use
    bool _plansOrdered = false;      // those that leave a free rest first
    std::size_t _preferredOrder = 0; // the stage plan that solved the last position
    bool _preferWhole = false;       // the whole-board search solved the last position
    // Larger boards: the stage plans, the search over group tables and the whole-board search,
    // the one that answered last first (the stages last where no plan leaves a free rest).
    enum class Way : std::uint8_t { stages, groups, whole };
    std::array<Way, 3> _ways{Way::stages, Way::groups, Way::whole};
};

} // namespace vardello
