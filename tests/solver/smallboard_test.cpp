// The distance tables and the searches, checked against every position of boards small enough
// to walk whole: the bound never overestimates, the beam's and the last resort's answers end
// solved (also where look-alikes make the guide tell them apart), and exact tables and the
// shortest search give the shortest answers.
#include "model/grid.h"
#include "solver/beamsearch.h"
#include "solver/board.h"
#include "solver/groupdistances.h"

#include "../support/shortestsearch.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vardello {
namespace {

struct SmallBoard {
    const char* name;
    int colCt;
    int rowCt;
    const char* layout;
    GroupDistances::Budget budget;
    bool exact; // the budget has room for one table that knows the whole board
};

// Budgets small enough to split the kinds of tile over several tables, or large enough for one.
constexpr GroupDistances::Budget split{400, 4000};
constexpr GroupDistances::Budget whole{1 << 20, 1 << 20};

const SmallBoard boards[] = {
    {"2×3, one table knows it all", 3, 2, "1 2 3 4 5 (x 6)", whole, true},
    {"2×4, tiles split over tables", 4, 2, "1 2 3 4 5 6 7 (x 8)", split, false},
    {"2×4, look-alikes and a blank that shares their key", 4, 2, "1 2 2 3 4 5 1 (x 1)", split,
     false},
    {"2×4, merged piece and fixed tile", 4, 2, "1 (h 2 3) 4 (f 5) 6 7 (x 8)", {100, 300}, false},
    {"2×4, merged piece and fixed tile, whole", 4, 2, "1 (h 2 3) 4 (f 5) 6 7 (x 8)", whole, true},
    {"3×3, alike turned over its diagonal", 3, 3, "1 2 3 2 4 5 3 5 (x 6)", split, false},
    {"3×3, vertical piece", 3, 3, "1 (v 2 5) 3 4 6 7 8 (x 9)", split, false},
};

// The clicks from every position of the board to the nearest solved one, by a walk back from
// all solved positions at once.
std::map<std::array<std::uint8_t, maxSolverCells>, int> clicksLeft(const Board& board) {
    std::map<std::array<std::uint8_t, maxSolverCells>, int> left;
    std::vector<Cells> frontier;
    for (const Cells& goal : board.goals()) {
        if (left.emplace(goal.token, 0).second) {
            frontier.push_back(goal);
        }
    }
    for (int clicks = 1; !frontier.empty(); ++clicks) {
        std::vector<Cells> next;
        for (const Cells& cells : frontier) {
            board.forEachClick(cells, 0, [&](const Cells& after, Step) {
                if (left.emplace(after.token, clicks).second) {
                    next.push_back(after);
                }
            });
        }
        frontier = std::move(next);
    }
    return left;
}

Cells cellsOf(const std::array<std::uint8_t, maxSolverCells>& token) {
    Cells cells;
    cells.token = token;
    cells.blank =
        static_cast<std::uint8_t>(std::find(token.begin(), token.end(), 0) - token.begin());
    return cells;
}

// Plays the steps from `cells`; false at the first one that is no click there.
bool play(const Board& board, Cells& cells, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        std::optional<Cells> after;
        board.forEachClick(cells, 0, [&](const Cells& next, Step click) {
            if (click == step) {
                after = next;
            }
        });
        if (!after) {
            return false;
        }
        cells = *after;
    }
    return true;
}

TEST(GroupDistances, BoundNeverExceedsTheClicksLeft) {
    for (const SmallBoard& row : boards) {
        SCOPED_TRACE(row.name);
        const auto board = Board::of(*Grid::Parse(row.colCt, row.rowCt, row.layout));
        const auto distances = GroupDistances::of(*board, row.budget, {});
        ASSERT_TRUE(distances.has_value());
        EXPECT_EQ(distances->exact(), row.exact);
        EXPECT_EQ(distances->tableCount() > 1, !row.exact);
        int wrong = 0;
        for (const auto& [token, clicks] : clicksLeft(*board)) {
            const Cells cells = cellsOf(token);
            const int bound = distances->lowerBound(cells);
            // Zero only where solved: every kind of tile is in some table.
            const bool fits =
                bound <= clicks && (bound == 0) == (clicks == 0) && (!row.exact || bound == clicks);
            wrong += fits ? 0 : 1;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(GroupDistances, DisjointTablesEachBoundTheClicksAndSumToZeroOnlyWhenSolved) {
    // The guide of the larger boards' search: tables that split the kinds between them, cut
    // in each of the three orders. Their sum overestimates, but each entry is still a bound.
    for (const SmallBoard& row : boards) {
        SCOPED_TRACE(row.name);
        const auto board = Board::of(*Grid::Parse(row.colCt, row.rowCt, row.layout));
        const auto left = clicksLeft(*board);
        for (int order = 0; order < 3; ++order) {
            SCOPED_TRACE(order);
            const auto distances = GroupDistances::disjoint(*board, row.budget.perTable, order, {});
            ASSERT_TRUE(distances.has_value());
            int wrong = 0;
            for (const auto& [token, clicks] : left) {
                const GroupDistances::Entries entries = distances->entriesOf(cellsOf(token));
                wrong += entries.bound() <= clicks && (entries.sum() == 0) == (clicks == 0) ? 0 : 1;
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(GuidedSearch, AnswersEndSolvedAndTheShortestSearchFindsTheShortest) {
    for (const SmallBoard& row : boards) {
        SCOPED_TRACE(row.name);
        const auto board = Board::of(*Grid::Parse(row.colCt, row.rowCt, row.layout));
        const auto distances = GroupDistances::of(*board, row.budget, {});
        ASSERT_TRUE(distances.has_value());
        const auto guides = GroupGuide::allOf(board, row.budget.perTable, {});
        ASSERT_TRUE(guides.has_value());
        const auto left = clicksLeft(*board);
        // Some forty positions of each board, far ones and near ones alike.
        const std::size_t every = std::max<std::size_t>(1, left.size() / 40);
        std::size_t i = 0;
        for (const auto& [token, clicks] : left) {
            if (i++ % every != 0) {
                continue;
            }
            const Cells start = cellsOf(token);
            std::string_view by;
            const auto answer = searchGuided(*board, *guides, start, {}, by);
            ASSERT_TRUE(answer.has_value());
            Cells end = start;
            ASSERT_TRUE(play(*board, end, *answer));
            EXPECT_TRUE(board->isGoal(end));
            // Tables that know the whole board lead the beam straight down the shortest way.
            if (row.exact) {
                EXPECT_EQ(static_cast<int>(answer->size()), clicks);
            }
            // The last resort, asked on its own, answers too.
            const auto deepening = searchDeepening(*board, *guides, start, {});
            ASSERT_TRUE(deepening.has_value());
            end = start;
            ASSERT_TRUE(play(*board, end, *deepening));
            EXPECT_TRUE(board->isGoal(end));
            const auto shortest =
                testing::searchShortestSmall(*board, *distances, start, 1000000, {});
            ASSERT_TRUE(shortest.has_value());
            EXPECT_EQ(static_cast<int>(shortest->size()), clicks);
            end = start;
            ASSERT_TRUE(play(*board, end, *shortest));
            EXPECT_TRUE(board->isGoal(end));
        }
    }
}

} // namespace
} // namespace vardello
