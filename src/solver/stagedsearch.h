// Solving a board a few pieces at a time: each stage brings one group of pieces home by a
// best-first search on a reduced board, where the pieces already home stand still as walls and
// the tiles the stage does not need are told apart from nothing but the blank.
#pragma once

#include "board.h"
#include "stageplan.h"
#include "stagetables.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace vardello {

struct StagedOutcome {
    std::vector<Step> steps;
    bool solved = false;  // false: a stage found no way within its budget
    bool stopped = false; // the stop token was triggered
};

// The clicks from `start` to a solved position, the plan's groups brought home in turn. Each
// stage is a best-first search of at most `stageNodes` positions, on cost + `weight` × its
// guide (0: breadth first, the fewest clicks for the stage; higher: faster, longer). A stage that
// cannot be done with the previous group standing still takes that group back in and tries again.
//
// `finish`, where given, is offered the position whenever the cells still moving are few
// enough for a search of its own: the pieces on `still` stand home for good; it gives the
// clicks for the rest, or nullopt to go on stage by stage. With `tables`, stages whose tables
// fit are walked down their exact tables instead of searched.
inline constexpr int finishCells = 16; // the most cells left moving that are offered
using StageFinish =
    std::function<std::optional<std::vector<Step>>(std::uint32_t still, const Cells& cells)>;
StagedOutcome solveInStages(const Board& board, const Cells& start, const StagePlan& plan,
                            std::size_t stageNodes, int weight, std::stop_token stop,
                            const StageFinish& finish = {}, StageTables* tables = nullptr);

// The target of a search on a reduced board: cells that must hold given tokens.
struct StageGoal {
    std::vector<int> cells;       // goal cells to fill
    std::uint32_t lockedMask = 0; // cells that stand still (walls for the search)
};

// One stage on a board whose pieces each have a token of their own (kindOf maps them to the
// board's tokens); `pins` names tiles (by their own token) that must end in given cells.
// nullopt when not found within the budget or stopped; `exhausted` tells a search that ran
// out of positions from one that ran out of budget.
std::optional<std::vector<Step>>
searchLabeledStage(const Board& board, const TokenBoard& labelBoard, const Cells& from,
                   const std::vector<std::uint8_t>& kindOf, const Cells& goal,
                   const StageGoal& stage, const std::vector<std::pair<int, std::uint8_t>>& pins,
                   std::size_t maxNodes, int weight, std::stop_token stop, bool& exhausted);

// Applies steps to a position on a token board, in place.
void applySteps(const TokenBoard& board, Cells& cells, const std::vector<Step>& steps);
// The position after one step; nullopt if the step is not a legal click there.
std::optional<Cells> afterStep(const TokenBoard& board, const Cells& cells, Step step);

} // namespace vardello
