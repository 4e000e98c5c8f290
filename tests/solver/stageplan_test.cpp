// Stage plans: which goal cells are filled together.
#include "model/catalogue.h"
#include "solver/board.h"
#include "solver/stageplan.h"

#include <gtest/gtest.h>

#include <set>

namespace vardello {
namespace {

int cellOf(int x, int y) {
    return y * 5 + x;
}

std::set<int> cellsOf(const std::vector<int>& group) {
    return {group.begin(), group.end()};
}

// Level 10's first 5×5 grid: fixed tiles at (1,1) and (3,3), a horizontal piece home at
// (0,2)-(1,2), a vertical one home at (2,3)-(2,4), the blank's home at (4,4).
std::shared_ptr<const Board> level10Board() {
    return Board::of(*makeWireframes().at("Level 10 (5×5)").at("5×5 grid #1")());
}

TEST(StagePlan, EveryPlanFillsEveryCellOnce) {
    const auto board = level10Board();
    for (const StagePlan& plan : stagePlans(*board, 8)) {
        std::multiset<int> filled;
        for (const auto& group : plan.groups) {
            EXPECT_FALSE(group.empty());
            filled.insert(group.begin(), group.end());
        }
        std::multiset<int> expected;
        for (int c = 0; c < board->cellCt; ++c) {
            if (!((board->wallMask() >> c) & 1U) && c != board->blankHome()) {
                expected.insert(c);
            }
        }
        EXPECT_EQ(filled, expected);
    }
}

TEST(StagePlan, GroupsGrowRoundPocketsAndPinnedPieces) {
    const auto board = level10Board();
    const StageOrder columnsFirst{true, false, false};
    // The corner cell between the edge and the fixed tile: placing (0,0) alone would leave
    // (1,0) and (0,1) each with one way in, so the three are one group.
    const StagePlan grown = planStages(*board, columnsFirst, 8, true);
    EXPECT_EQ(cellsOf(grown.groups.front()),
              (std::set<int>{cellOf(0, 0), cellOf(1, 0), cellOf(0, 1)}));
    // Once (2,2) stands still, the vertical piece below it cannot move any more: it goes home
    // in the same stage.
    for (const auto& group : grown.groups) {
        if (cellsOf(group).count(cellOf(2, 2)) != 0) {
            EXPECT_EQ(cellsOf(group).count(cellOf(2, 3)), 1U);
            EXPECT_EQ(cellsOf(group).count(cellOf(2, 4)), 1U);
        }
    }
    // One piece a group: the corner alone first.
    const StagePlan single = planStages(*board, columnsFirst, 8, false);
    EXPECT_EQ(cellsOf(single.groups.front()), std::set<int>{cellOf(0, 0)});
    EXPECT_LT(grown.groups.size(), single.groups.size());
}

} // namespace
} // namespace vardello
