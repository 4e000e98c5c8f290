// Move rules: slides, line moves, arrow shifts, merged and fixed tiles.
#include "../support/boardtext.h"
#include "model/grid.h"

#include <gtest/gtest.h>
#include <random>

namespace vardello {
namespace {

using testing::boardText;

// Looks only at a piece's first key, so a merged tile is found by its leading key and, where tiles
// share a key, the earliest one in pieces() is returned. The reference belongs to the grid and
// must not be used after it.
Piece& tile(Grid& grid, TileKey key) {
    for (const auto& piece : grid.pieces()) {
        if (piece->tileKeys().front() == key) {
            return *piece;
        }
    }
    throw std::logic_error("no such tile");
}

// The board is 1 2 3 / 4 5 _, with the blank at (2, 1). Moving asks about one tile next to the
// blank; cascading also lets a tile push those between it and the blank. Tile 4 at (0, 1)
// therefore has no move alone but cascades right together with 5.
TEST(Moves, DirectionsOnTheSmallBoard) {
    auto grid = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
    ASSERT_NE(grid, nullptr);
    struct Row {
        TileKey key;
        Direction canMove;
        Direction canCascade;
    };
    const Row rows[] = {{1, Direction::None, Direction::None},
                        {2, Direction::None, Direction::None},
                        {3, Direction::Down, Direction::Down},
                        {4, Direction::None, Direction::Right},
                        {5, Direction::Right, Direction::Right}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(grid->DirectionPieceCanMove(tile(*grid, row.key)), row.canMove);
        EXPECT_EQ(grid->DirectionPieceCanCascade(tile(*grid, row.key)), row.canCascade);
    }
}

TEST(Moves, LineMoveCountsOnceAndFiresPerPiece) {
    auto grid = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
    int solvedEvents = 0;
    int gridEvents = 0;
    auto s1 = grid->solvedChangeStream().listen([&] { ++solvedEvents; });
    auto s2 = grid->gridChangeStream().listen([&] { ++gridEvents; });

    // Tile 1 at (0, 0) shares neither row nor column with the blank, so the click is refused with
    // an empty result and costs no move.
    EXPECT_FALSE(grid->Cascade(tile(*grid, 1)).has_value());
    EXPECT_EQ(grid->moveCt(), 0);

    // The moved list starts with the tile beside the blank, since each tile needs the cell ahead
    // vacated first: 5 goes to (2, 1), then 4 to (1, 1), which leaves the blank at (0, 1).
    const auto moved = grid->Cascade(tile(*grid, 4));
    ASSERT_TRUE(moved.has_value());
    ASSERT_EQ(moved->size(), 2u);
    EXPECT_EQ((*moved)[0], &tile(*grid, 5));
    EXPECT_EQ((*moved)[1], &tile(*grid, 4));
    EXPECT_EQ(grid->blankCell(), (Point{0, 1}));
    EXPECT_EQ(grid->moveCt(), 1);
    EXPECT_EQ(solvedEvents, 0) << "delivery waits for the queue";
    grid->notifications().drain();
    // Both streams fire once per piece moved, so two tiles give two events while the counter rises
    // by one. The solved stream fires for the second tile too, although the board was already
    // unsolved by then.
    EXPECT_EQ(solvedEvents, 2);
    EXPECT_EQ(gridEvents, 2);

    // The row is now _ 4 5. Right needs a tile to the left of the blank, and there is none at the
    // edge; left pulls 4 into the corner.
    EXPECT_EQ(grid->ShiftDirection(Direction::Right), nullptr);
    EXPECT_EQ(grid->ShiftDirection(Direction::Left), &tile(*grid, 4));
    EXPECT_EQ(grid->moveCt(), 2);
    EXPECT_EQ(boardText(*grid), "1 2 3 / 4 _ 5");
}

// The direction is the way the tile travels, not the blank, so the tile comes from the opposite
// side of the blank.
TEST(Moves, ArrowPushesTheFarNeighbour) {
    auto grid = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
    // With the blank in the last column no tile stands to its right, so nothing can travel left
    // and the result is null.
    EXPECT_EQ(grid->ShiftDirection(Direction::Left), nullptr);
    EXPECT_EQ(grid->ShiftDirection(Direction::Right), &tile(*grid, 5));
    EXPECT_EQ(grid->moveCt(), 1);
    EXPECT_FALSE(grid->isSolved());
    EXPECT_EQ(grid->ShiftDirection(Direction::Left), &tile(*grid, 5));
    EXPECT_TRUE(grid->isSolved()) << "the move that completes the pattern sets the flag at once";
}

// The click is a cell rather than a key, so a case can hit either half of a merged tile. A row
// with expected None must have a null after, because the loop picks its checks by after alone.
struct LineCase {
    const char* name;
    int colCt;
    int rowCt;
    const char* layout;
    Point click;
    Direction expected;
    const char* after; // nullptr: nothing moves
};

// A line moves only if each piece in it can advance one cell without needing free cells outside
// the line. In 1 2 2 / 4 5 _ terms, a wide tile over columns 1 and 2 would need both cells below
// it free to drop, but only one is. Along its own row the same shape passes: 1 2 3 _ becomes _ 1 2
// 3.
TEST(Moves, MergedAndFixedTilesTable) {
    const LineCase cases[] = {
        {"horizontal tile above the blank cannot drop",
         3,
         2,
         "1 (h 2 3) 4 5 (x 6)",
         {2, 0},
         Direction::None,
         nullptr},
        {"vertical tile beside the blank cannot slide sideways",
         2,
         2,
         "(v 1 3) 2 (x 4)",
         {0, 0},
         Direction::None,
         nullptr},
        {"fixed tile blocks a row line", 3, 1, "1 (f 2) (x 3)", {0, 0}, Direction::None, nullptr},
        {"fixed tile never moves", 2, 1, "(f 1) (x 2)", {0, 0}, Direction::None, nullptr},
        {"vertical tile blocks a row line",
         3,
         2,
         "1 (v 2 5) (x 3) 4 6",
         {0, 0},
         Direction::None,
         nullptr},
        {"horizontal tile blocks a column line",
         2,
         3,
         "1 2 (h 3 4) (x 5) 6",
         {0, 0},
         Direction::None,
         nullptr},
        {"horizontal tile rides a row line",
         4,
         1,
         "1 (h 2 3) (x 4)",
         {0, 0},
         Direction::Right,
         "_ 1 2 3"},
        {"horizontal tile slides into the blank",
         3,
         1,
         "(h 1 2) (x 3)",
         {1, 0},
         Direction::Right,
         "_ 1 2"},
        {"vertical tile rides a column line",
         1,
         4,
         "1 (v 2 3) (x 4)",
         {0, 0},
         Direction::Down,
         "_ / 1 / 2 / 3"},
        {"line away from the blank upward", 1, 3, "(x 1) 2 3", {0, 2}, Direction::Up, "2 / 3 / _"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = Grid::Parse(c.colCt, c.rowCt, c.layout);
        ASSERT_NE(grid, nullptr);
        const std::string before = boardText(*grid);
        Piece* piece = grid->pieceAt(c.click.x, c.click.y);
        ASSERT_NE(piece, nullptr);
        // Asked before the move, while the blank is still where the case put it; the answer must
        // agree with what Cascade then does.
        EXPECT_EQ(grid->DirectionPieceCanCascade(*piece), c.expected);
        const auto moved = grid->Cascade(*piece);
        if (c.after == nullptr) {
            EXPECT_FALSE(moved.has_value());
            EXPECT_EQ(boardText(*grid), before);
            EXPECT_EQ(grid->moveCt(), 0);
        } else {
            ASSERT_TRUE(moved.has_value());
            // The clicked piece is farthest from the blank, so it moves last, however many pieces
            // go ahead of it.
            EXPECT_EQ(moved->back(), piece);
            EXPECT_EQ(boardText(*grid), c.after);
            EXPECT_EQ(grid->moveCt(), 1);
        }
        testing::expectInvariants(*grid);
    }
}

// The tile is two cells wide but advances one, so the blank jumps two cells, from (2, 0) to (0,
// 0). Cell (1, 0) is covered both before and after, so the lookup must be right where old and new
// footprints overlap.
TEST(Moves, MergedTileCellsFollowIt) {
    auto grid = Grid::Parse(3, 1, "(h 1 2) (x 3)");
    Piece& merged = *grid->pieceAt(0, 0);
    grid->Cascade(merged);
    EXPECT_EQ(merged.topLeft(), (Point{1, 0}));
    EXPECT_EQ(grid->blankCell(), (Point{0, 0}));
    EXPECT_EQ(grid->pieceAt(1, 0), &merged);
    EXPECT_EQ(grid->pieceAt(2, 0), &merged);
}

TEST(Moves, RandomClicksAndArrowsKeepInvariants) {
    // A fixed seed makes the same clicks come back on every run, so a failing step can be
    // reproduced.
    std::mt19937_64 random(7);
    for (const char* layout : {"1 (h 2 3) (v 4 8) 5 6 7 (v 9 11) 7 6 10 (h 12 13) (x 14)",
                               "1 (v 2 5) 2 3 4 (f 6) 7 4 8 9 7 10 11 11 (x 12)"}) {
        SCOPED_TRACE(layout);
        auto grid = Grid::Parse(4, 4, layout);
        ASSERT_NE(grid, nullptr);
        const Direction arrows[] = {Direction::Left, Direction::Right, Direction::Up,
                                    Direction::Down};
        for (int step = 0; step < 2000; ++step) {
            const int before = grid->moveCt();
            if (random() % 2 == 0) {
                const int x = static_cast<int>(random() % 4);
                const int y = static_cast<int>(random() % 4);
                Piece* piece = grid->pieceAt(x, y);
                // The blank's own cell has no piece, so a click there is skipped and must leave
                // the counter alone.
                const bool moved = piece != nullptr && grid->Cascade(*piece).has_value();
                EXPECT_EQ(grid->moveCt(), before + (moved ? 1 : 0));
            } else {
                const bool moved = grid->ShiftDirection(arrows[random() % 4]) != nullptr;
                EXPECT_EQ(grid->moveCt(), before + (moved ? 1 : 0));
            }
            testing::expectInvariants(*grid);
            // Later steps would start from a board already known to be broken and bury the first
            // failure, so the whole test ends here, second layout included.
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

} // namespace
} // namespace vardello
