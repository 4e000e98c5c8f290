// The solver: every answer is replayed through the real grid, never trusted.
#include "model/catalogue.h"
#include "solver/beamsearch.h"
#include "solver/board.h"
#include "solver/groupdistances.h"
#include "solver/solver.h"
#include "solver/solverplan.h"

#include "../support/shortestsearch.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <stop_token>
#include <thread>

namespace vardello {
namespace {

// Plays the clicks on a copy of the grid; every click must be one line move in the stated
// direction. Returns the grid at the end.
std::shared_ptr<Grid> replay(const Grid& start, const std::vector<SolverClick>& clicks) {
    auto grid = Grid::copy(start);
    for (const SolverClick& click : clicks) {
        Piece* piece = grid->pieceAt(click.cell.x, click.cell.y);
        EXPECT_NE(piece, nullptr);
        if (piece == nullptr) {
            break;
        }
        EXPECT_EQ(piece->topLeft(), click.cell);
        EXPECT_EQ(grid->DirectionPieceCanCascade(*piece), click.direction);
        const int before = grid->moveCt();
        EXPECT_TRUE(grid->Cascade(*piece).has_value());
        EXPECT_EQ(grid->moveCt(), before + 1);
    }
    return grid;
}

void expectSolves(Solver& solver, const Grid& grid) {
    const auto clicks = solver.solve(SolverPosition::of(grid));
    ASSERT_TRUE(clicks.has_value());
    EXPECT_TRUE(replay(grid, *clicks)->isSolved());
}

// Random clicks of the game (line moves, not the scramble's single slides).
void playRandomly(Grid& grid, std::mt19937_64& random, int clicks) {
    for (int made = 0; made < clicks;) {
        const auto& pieces = grid.pieces();
        Piece& piece = *pieces[random() % pieces.size()];
        if (grid.DirectionPieceCanCascade(piece) != Direction::None) {
            grid.Cascade(piece);
            ++made;
        }
    }
}

// The distance tables of the boards of up to 16 cells take a second to fill at their full size
// (far longer under the sanitizers) and answers are legal whatever their size: the tests that
// check answers use small ones. The sweep over every board fills tiny ones; hard scrambles
// take a few more, or their searches would run long.
constexpr std::size_t tinyTables = std::size_t{32} << 10;
constexpr std::size_t smallTables = std::size_t{256} << 10;

TEST(Solver, EveryCatalogueBoardFromScramblesAndRandomPlay) {
    std::mt19937_64 random(77);
    const Wireframes wireframes = makeWireframes();
    for (const auto& [level, designs] : wireframes.entries()) {
        for (const auto& [design, factory] : designs.entries()) {
            SCOPED_TRACE(level + " / " + design);
            const auto first =
                scrambledGrid(factory, getRandomMovesRequired(Difficulty::Easy), random);
            Solver solver(SolverPosition::of(*first), tinyTables);
            expectSolves(solver, *first);
            expectSolves(solver, *scrambledGrid(factory, getRandomMovesRequired(Difficulty::Medium),
                                                random));
            // A position reached by clicks, as a player leaves it.
            auto played = factory();
            playRandomly(*played, random, 25);
            expectSolves(solver, *played);
        }
    }
}

TEST(Solver, HardScramblesOnSmallBoards) {
    std::mt19937_64 random(5);
    const Wireframes wireframes = makeWireframes();
    for (const auto& [level, design] :
         {std::pair{"Intro A (2×3)", "2×3 intro"}, std::pair{"Intro E (3×4)", "3×4 intro"},
          std::pair{"Level 1 (4×4)", "4×4 quilt"}}) {
        SCOPED_TRACE(std::string(level) + " / " + design);
        const auto grid = scrambledGrid(wireframes.at(level).at(design), 10000, random);
        Solver solver(SolverPosition::of(*grid), smallTables);
        expectSolves(solver, *grid);
    }
}

TEST(Solver, HardScramblesOnBoardsWithCorridors) {
    // Level 10's vertical piece and fixed tiles leave one-cell corridors round the blank's
    // home. Several questions to one solver, as a player asks for hint after hint.
    std::mt19937_64 random(10);
    const Wireframes wireframes = makeWireframes();
    for (const auto& [design, factory] : wireframes.at("Level 10 (5×5)").entries()) {
        SCOPED_TRACE(design);
        const auto grid = scrambledGrid(factory, 10000, random);
        Solver solver(SolverPosition::of(*grid), smallTables);
        expectSolves(solver, *grid);
        expectSolves(solver, *scrambledGrid(factory, 10000, random));
    }
}

TEST(Solver, HardScramblesOnBoardsThatWallStagesIn) {
    // Level 12's three-cell pieces split the board into parts that trade no tiles once a row
    // is placed: the search must take placed tiles out again (on the second grid with its pair
    // of look-alikes told apart). The answer's plan, followed hint by hint through the grid,
    // ends solved.
    std::mt19937_64 random(12);
    const Wireframes wireframes = makeWireframes();
    for (const char* design : {"5×5 bullseye", "5×5 grid #2"}) {
        SCOPED_TRACE(design);
        const auto factory = wireframes.at("Level 12 (5×5)").at(design);
        const auto grid = scrambledGrid(factory, 10000, random);
        Solver solver(SolverPosition::of(*grid));
        const SolverPosition start = SolverPosition::of(*grid);
        const auto clicks = solver.solve(start);
        ASSERT_TRUE(clicks.has_value());
        const SolverPlan plan(start, *clicks);
        auto play = Grid::copy(*grid);
        while (const auto hint = plan.nextFrom(SolverPosition::of(*play))) {
            ASSERT_TRUE(play->Cascade(*play->pieceAt(hint->cell.x, hint->cell.y)));
        }
        EXPECT_TRUE(play->isSolved());
    }
}

TEST(Solver, AnswersWhereTheTablesAreSmallest) {
    // With the smallest tables, Level 10's second grid from these seeds once found no way at
    // all: every answer must come, whatever the tables' size.
    const auto factory = makeWireframes().at("Level 10 (5×5)").at("5×5 grid #2");
    for (const unsigned seed : {2U, 7U}) {
        SCOPED_TRACE(seed);
        std::mt19937_64 random(seed);
        const auto grid = scrambledGrid(factory, 10000, random);
        Solver solver(SolverPosition::of(*grid), tinyTables);
        expectSolves(solver, *grid);
    }
}

TEST(Solver, SamePositionGetsTheSameAnswerWhateverWasAskedBetween) {
    // A hint must not change with the questions asked before it: on a small board and on a
    // 5×5 board with look-alikes told apart, one position asked first, then after others.
    std::mt19937_64 random(21);
    const Wireframes wireframes = makeWireframes();
    for (const auto& [level, design] : {std::pair{"Level 1 (4×4)", "4×4 plus-sign"},
                                        std::pair{"Level 12 (5×5)", "5×5 grid #2"}}) {
        SCOPED_TRACE(level);
        const auto factory = wireframes.at(level).at(design);
        const auto grid = scrambledGrid(factory, 10000, random);
        Solver solver(SolverPosition::of(*grid), smallTables);
        const auto first = solver.solve(SolverPosition::of(*grid));
        ASSERT_TRUE(first.has_value());
        for (int i = 0; i < 3; ++i) {
            expectSolves(solver, *scrambledGrid(factory, 10000, random));
        }
        EXPECT_EQ(solver.solve(SolverPosition::of(*grid)), first);
    }
}

TEST(Solver, LastResortReachesTheSolvedBoard) {
    // The search of last resort, asked directly: from every position the clicks can solve it
    // finds a way, also where look-alikes are told apart and where merged pieces wall rooms
    // off. Short scrambles keep it quick.
    std::mt19937_64 random(31);
    const Wireframes wireframes = makeWireframes();
    for (const auto& [level, design] :
         {std::pair{"Intro E (3×4)", "3×4 ring"}, std::pair{"Level 1 (4×4)", "4×4 plus-sign"},
          std::pair{"Level 10 (5×5)", "5×5 grid #1"}, std::pair{"Level 12 (5×5)", "5×5 grid #2"}}) {
        SCOPED_TRACE(level);
        const auto grid = scrambledGrid(wireframes.at(level).at(design), 20, random);
        const auto board = Board::of(*grid);
        // On the plus-sign, one guide for each of its two solved positions.
        const auto guides = GroupGuide::allOf(
            board, board->cellCt > 16 ? std::size_t{2} << 20 : std::size_t{1} << 16, {});
        ASSERT_TRUE(guides.has_value());
        Cells cells = board->cellsOf(*grid);
        const auto steps = searchDeepening(*board, *guides, cells, {});
        ASSERT_TRUE(steps.has_value());
        applySteps(*board, cells, *steps);
        EXPECT_TRUE(board->isGoal(cells));
    }
}

TEST(Solver, SolvedBoardNeedsNoClick) {
    auto grid = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
    Solver solver(SolverPosition::of(*grid));
    const auto clicks = solver.solve(SolverPosition::of(*grid));
    ASSERT_TRUE(clicks.has_value());
    EXPECT_TRUE(clicks->empty());
}

TEST(Solver, PlusSignBlankSharesAKey) {
    // The blank shows key 1, like the top-left tile: the board has two solved positions, and
    // the solver may end in either; the grid decides.
    std::mt19937_64 random(11);
    const auto factory = makeWireframes().at("Level 1 (4×4)").at("4×4 plus-sign");
    auto grid = factory();
    Solver solver(SolverPosition::of(*grid), smallTables);
    auto near = Grid::copy(*grid);
    near->Cascade(*near->pieceAt(0, 3)); // the bottom row slides right
    expectSolves(solver, *near);
    for (int i = 0; i < 3; ++i) {
        expectSolves(solver, *scrambledGrid(factory, 10000, random));
    }
}

TEST(Solver, SmallBoardAnswersStayNearTheShortest) {
    // Hard scrambles of the benchmark's sequence that were once answered the long way: a
    // plus-sign, whose two solved positions (the blank at either end) need a beam each (Level
    // 6's seventh: 31 clicks towards the first, 20 towards the other), and a quilt whose
    // look-alikes led a best-first search 56 clicks where 41 do. Every answer within 1.3 × the
    // shortest, replayed to the solved board.
    struct Row {
        const char* level;
        const char* design;
        unsigned seed;
        // The scrambles to check, counted in the order the seed makes them: [from, to).
        int from;
        int to;
    };
    const Row rows[] = {{"Level 6 (4×4)", "4×4 plus-sign", 1028, 6, 7},
                        {"Level 2 (4×4)", "4×4 quilt", 1014, 7, 8}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.level) + " / " + row.design);
        const auto factory = makeWireframes().at(row.level).at(row.design);
        std::mt19937_64 random(row.seed);
        std::vector<std::shared_ptr<Grid>> grids;
        for (int i = 0; i < row.to; ++i) {
            auto grid = scrambledGrid(factory, 10000, random);
            if (i >= row.from) {
                grids.push_back(std::move(grid));
            }
        }
        Solver solver(SolverPosition::of(*grids.front()));
        const auto board = Board::of(*grids.front());
        const std::optional<GroupDistances> bound =
            GroupDistances::of(*board, {std::size_t{12} << 20, std::size_t{40} << 20}, {});
        ASSERT_TRUE(bound.has_value());
        for (const auto& grid : grids) {
            const auto clicks = solver.solve(SolverPosition::of(*grid));
            ASSERT_TRUE(clicks.has_value());
            EXPECT_TRUE(replay(*grid, *clicks)->isSolved());
            const auto shortest =
                testing::searchShortestSmall(*board, *bound, board->cellsOf(*grid), 300000000, {});
            ASSERT_TRUE(shortest.has_value());
            EXPECT_LE(10 * clicks->size(), 13 * shortest->size())
                << clicks->size() << " clicks where " << shortest->size() << " do";
        }
    }
}

TEST(Solver, StopMakesSolveReturnNothing) {
    // A 5×5 board's first question and a 4×4 board's, which fill their tables (hundreds of
    // milliseconds), then their searches.
    std::mt19937_64 random(9);
    const Wireframes wireframes = makeWireframes();
    for (const auto& [level, design] : {std::pair{"Level 11 (5×5)", "5×5 bullseye"},
                                        std::pair{"Level 1 (4×4)", "4×4 plus-sign"}}) {
        SCOPED_TRACE(level);
        const auto grid = scrambledGrid(wireframes.at(level).at(design), 10000, random);
        const SolverPosition from = SolverPosition::of(*grid);
        Solver solver(from);
        std::stop_source stop;
        stop.request_stop();
        EXPECT_FALSE(solver.solve(from, stop.get_token()).has_value());
        // Stopped from another thread while it fills the tables: the worker returns nothing.
        std::stop_source filling;
        std::optional<std::vector<SolverClick>> stopped{std::vector<SolverClick>{}};
        std::thread worker([&] { stopped = solver.solve(from, filling.get_token()); });
        filling.request_stop();
        worker.join();
        EXPECT_FALSE(stopped.has_value());
        // Stopped while it searches: nothing, or an answer it finished before the stop came.
        std::stop_source later;
        std::jthread stopper([&] { later.request_stop(); });
        const auto clicks = solver.solve(from, later.get_token());
        stopper.join();
        if (clicks) {
            EXPECT_TRUE(replay(*grid, *clicks)->isSolved());
        }
        // Afterwards the tables are whole again: the next question answers.
        expectSolves(solver, *grid);
    }
}

TEST(Solver, RejectsAPositionOfAnotherBoard) {
    auto small = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
    auto other = Grid::Parse(3, 2, "1 2 3 4 (x 6) 5");
    Solver solver(SolverPosition::of(*small));
    EXPECT_THROW(solver.solve(SolverPosition::of(*other)), std::invalid_argument);
}

TEST(SolverPosition, FollowsTheGridAndComparesByPicture) {
    // Two key-2 tiles: swapping them changes nothing the player sees.
    auto grid = Grid::Parse(4, 3, "1 2 2 3 4 5 5 6 7 8 8 (x 9)");
    const SolverPosition start = SolverPosition::of(*grid);
    EXPECT_TRUE(start.isSolved());
    for (const SolverClick& click : start.clicks()) {
        auto moved = Grid::copy(*grid);
        ASSERT_TRUE(moved->Cascade(*moved->pieceAt(click.cell.x, click.cell.y)));
        const SolverPosition after = start.after(click);
        EXPECT_EQ(after, SolverPosition::of(*moved));
        EXPECT_EQ(after.tileKeyMatrix(), moved->ComputeTileKeyMatrix());
        EXPECT_EQ(after.blankCell(), moved->blankCell());
    }
    EXPECT_EQ(start.clicks().size(), 5u); // three along the blank's row, two along its column
    EXPECT_THROW(start.after({Point{0, 0}, Direction::Right}), std::invalid_argument);
}

TEST(SolverPosition, LookAlikesAreInterchangeableButTheBlankIsNot) {
    // Two pairs of look-alikes, one of them sharing its key with the blank. Every position of
    // the pieces, walked whole through the real grid: the same picture with the blank in the
    // same cell is one position, whichever look-alike stands where; the same picture with the
    // blank elsewhere (it and a look-alike swapped) is another.
    auto solved = Grid::Parse(4, 2, "1 2 2 3 4 5 1 (x 1)");
    const SolverPosition start = SolverPosition::of(*solved);
    auto identities = [](const Grid& grid) {
        std::vector<const Piece*> cells;
        for (int y = 0; y < grid.rowCt(); ++y) {
            for (int x = 0; x < grid.colCt(); ++x) {
                cells.push_back(grid.pieceAt(x, y));
            }
        }
        return cells;
    };
    // Positions of the copies are told apart by their pieces' places: the pieces keep their
    // order in pieces(), so a place is named by the index of the piece standing there.
    auto named = [&](const Grid& grid) {
        std::vector<std::size_t> names;
        for (const Piece* piece : identities(grid)) {
            std::size_t i = 0;
            while (piece != nullptr && grid.pieces()[i].get() != piece) {
                ++i;
            }
            names.push_back(piece == nullptr ? ~std::size_t{0} : i);
        }
        return names;
    };
    std::set<std::vector<std::size_t>> seen{named(*solved)};
    std::vector<std::shared_ptr<Grid>> frontier{Grid::copy(*solved)};
    int sameCell = 0;
    int otherCell = 0;
    while (!frontier.empty()) {
        std::vector<std::shared_ptr<Grid>> next;
        for (const auto& grid : frontier) {
            for (const SolverClick& click : SolverPosition::of(*grid).clicks()) {
                auto moved = Grid::copy(*grid);
                ASSERT_TRUE(moved->Cascade(*moved->pieceAt(click.cell.x, click.cell.y)));
                if (!seen.insert(named(*moved)).second) {
                    continue;
                }
                if (moved->ComputeTileKeyMatrix() == solved->ComputeTileKeyMatrix()) {
                    const bool home = moved->blankCell() == solved->blankCell();
                    (home ? sameCell : otherCell) += 1;
                    EXPECT_EQ(SolverPosition::of(*moved) == start, home);
                    EXPECT_EQ(SolverPosition::of(*moved).isSolved(), moved->isSolved());
                }
                next.push_back(std::move(moved));
            }
        }
        frontier = std::move(next);
    }
    // Both kinds were met: the look-alikes swapped, and the blank swapped with a look-alike.
    EXPECT_GT(sameCell, 0);
    EXPECT_GT(otherCell, 0);
}

TEST(SolverPlan, NextClickAlongThePlanAndNoneOffIt) {
    std::mt19937_64 random(3);
    const auto factory = makeWireframes().at("Intro B (3×4)").at("3×4 intro");
    const auto grid = scrambledGrid(factory, 200, random);
    Solver solver(SolverPosition::of(*grid), tinyTables);
    const SolverPosition start = SolverPosition::of(*grid);
    const auto clicks = solver.solve(start);
    ASSERT_TRUE(clicks && clicks->size() >= 2);
    const SolverPlan plan(start, *clicks);

    // Following the plan's hints through the real grid ends solved, hint by hint.
    auto play = Grid::copy(*grid);
    std::size_t made = 0;
    while (const auto hint = plan.nextFrom(SolverPosition::of(*play))) {
        EXPECT_EQ(*hint, (*clicks)[made]);
        ASSERT_TRUE(play->Cascade(*play->pieceAt(hint->cell.x, hint->cell.y)));
        ++made;
    }
    EXPECT_EQ(made, clicks->size());
    EXPECT_TRUE(play->isSolved());
    EXPECT_EQ(plan.clicksLeftFrom(SolverPosition::of(*play)), 0u);

    // A click off the plan: no hint from there, and the solver answers afresh.
    const SolverPosition second = start.after(clicks->front());
    SolverClick off{};
    for (const SolverClick& click : second.clicks()) {
        const SolverPosition elsewhere = second.after(click);
        if (!plan.clicksLeftFrom(elsewhere)) {
            off = click;
            EXPECT_FALSE(plan.nextFrom(elsewhere).has_value());
            const auto again = solver.solve(elsewhere);
            ASSERT_TRUE(again.has_value());
            EXPECT_TRUE(SolverPlan(elsewhere, *again).clicksLeftFrom(elsewhere).has_value());
            break;
        }
    }
    EXPECT_NE(off.direction, Direction::None);
    EXPECT_THROW(SolverPlan(start, {SolverClick{Point{0, 0}, Direction::Up}}),
                 std::invalid_argument);
}

} // namespace
} // namespace vardello
