// Stage plans: which goal cells are filled together.
#include "model/catalogue.h"
#include "solver/board.h"
#include "solver/stagedsearch.h"
#include "solver/stageplan.h"
#include "solver/stagetables.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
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

// A stage walked down its table takes as few clicks as a breadth-first search of the stage,
// and ends with the stage's cells filled and the cells standing untouched. Boards with tiles
// all apart, so each piece is its own label; stages with merged pieces moving and standing.
TEST(StageTables, WalkTakesTheFewestClicksOfTheStage) {
    std::mt19937_64 random(18);
    const Wireframes wireframes = makeWireframes();
    struct Case {
        const char* level;
        const char* design;
        std::vector<int> standing; // cells standing besides the fixed tiles
        std::vector<int> cells;    // the stage's cells
    };
    const Case cases[] = {
        {"Level 10 (5×5)", "5×5 grid #1", {}, {cellOf(0, 0), cellOf(1, 0)}},
        {"Level 10 (5×5)",
         "5×5 grid #1",
         {cellOf(0, 0), cellOf(1, 0), cellOf(0, 1)},
         {cellOf(0, 2), cellOf(1, 2)}}, // the horizontal piece goes home
        {"Level 12 (5×5)", "5×5 grid #1", {}, {cellOf(4, 0)}},
        {"Level 12 (5×5)", "5×5 grid #1", {cellOf(4, 0)}, {cellOf(3, 0), cellOf(4, 1)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.level) + " / " + test.design);
        const auto factory = wireframes.at(test.level).at(test.design);
        const auto board = Board::of(*factory());
        const Cells& goal = board->goals().front();
        std::vector<std::uint8_t> kindOf(board->tokens.size());
        std::iota(kindOf.begin(), kindOf.end(), std::uint8_t{0});
        StageTables tables(std::size_t{16} << 20, std::size_t{4} << 20);
        for (int round = 0; round < 3; ++round) {
            // A scramble with the standing cells put home: solved, then scrambled by clicks
            // that leave them alone.
            Cells start = goal;
            std::uint32_t still = board->wallMask();
            for (int c : test.standing) {
                still |= 1U << c;
            }
            for (int click = 0; click < 300; ++click) {
                std::vector<Cells> next;
                board->forEachClick(start, 0, [&](const Cells& after, Step) {
                    bool keeps = true;
                    for (int c : test.standing) {
                        keeps = keeps && after.token[static_cast<std::size_t>(c)] ==
                                             goal.token[static_cast<std::size_t>(c)];
                    }
                    if (keeps) {
                        next.push_back(after);
                    }
                });
                start = next[random() % next.size()];
            }
            const StageTables::Result exact =
                tables.solve(*board, still, test.cells, *board, start, kindOf, {});
            ASSERT_EQ(exact.outcome, StageTables::Outcome::Solved);
            bool exhausted = false;
            const auto fewest =
                searchLabeledStage(*board, *board, start, kindOf, goal,
                                   StageGoal{test.cells, still}, {}, 20000000, 0, {}, exhausted);
            ASSERT_TRUE(fewest.has_value());
            EXPECT_EQ(exact.steps.size(), fewest->size());
            Cells end = start;
            applySteps(*board, end, exact.steps);
            for (int c : test.cells) {
                EXPECT_EQ(end.token[static_cast<std::size_t>(c)],
                          goal.token[static_cast<std::size_t>(c)]);
            }
            for (int c : test.standing) {
                EXPECT_EQ(end.token[static_cast<std::size_t>(c)],
                          goal.token[static_cast<std::size_t>(c)]);
            }
        }
    }
}

} // namespace
} // namespace vardello
