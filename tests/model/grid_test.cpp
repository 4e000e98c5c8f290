// The grid: tile keys, the solved test by pictures, copies, pieces.
#include "../support/boardtext.h"
#include "model/grid.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace vardello {
namespace {

TEST(Grid, EqualKeysAreInterchangeable) {
    EXPECT_EQ(Grid::Parse(4, 3, "1 2 2 3 4 5 5 6 7 8 8 (x 9)")->uniqueTilePatternKeys(),
              (std::vector<TileKey>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // One loop of the blank around the right-hand 2 x 2 block cycles the three key-2 tiles:
    // different pieces in every home cell, the same picture.
    auto grid = Grid::Parse(3, 2, "1 2 2 3 2 (x 9)");
    ASSERT_NE(grid, nullptr);
    const Piece* homeOfTopMiddle = grid->pieceAt(1, 0);
    for (Direction d : {Direction::Down, Direction::Right, Direction::Up, Direction::Left}) {
        ASSERT_NE(grid->ShiftDirection(d), nullptr) << directionName(d);
    }
    EXPECT_NE(grid->pieceAt(1, 0), homeOfTopMiddle);
    EXPECT_TRUE(grid->isSolved());
    testing::expectInvariants(*grid);
}

TEST(Grid, BlankMaySwapWithTileOfItsKey) {
    // The solved test compares the blank by its key like any tile: where the blank's key is a
    // tile's, blank and tile may stand in each other's home cells. Rows of 3 x 2 and 2 x 2 boards
    // whose last tile shares the blank's key, moved by arrow steps from the solved position.
    struct Case {
        const char* name;
        int colCt;
        int rowCt;
        const char* layout;
        std::vector<Direction> moves;
        bool solved;
    };
    using D = Direction;
    const Case cases[] = {
        {"tile 5 and blank 5 swapped in a row", 3, 2, "1 2 3 4 5 (x 5)", {D::Right}, true},
        {"tile 3 and blank 3 swapped in a column", 2, 2, "1 3 2 (x 3)", {D::Down}, true},
        {"one move on: tile 4 off its home", 3, 2, "1 2 3 4 5 (x 5)", {D::Right, D::Right}, false},
        {"a blank of another key", 3, 2, "1 2 3 4 5 (x 6)", {D::Right}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto grid = Grid::Parse(row.colCt, row.rowCt, row.layout);
        ASSERT_NE(grid, nullptr);
        for (Direction d : row.moves) {
            ASSERT_NE(grid->ShiftDirection(d), nullptr) << directionName(d);
        }
        EXPECT_EQ(grid->isSolved(), row.solved);
        EXPECT_EQ(grid->ComputeTileKeyMatrix() == grid->solutionTileKeyMatrix(), row.solved);
        testing::expectInvariants(*grid);
    }

    // Plus-sign: blank key 1 equals the top-left tile's key. Blank at (0, 0), tile 1 at (3, 3).
    auto grid = Grid::Parse(4, 4, "1 2 3 4 5 6 7 8 9 10 11 12 4 13 14 (x 1)");
    ASSERT_NE(grid, nullptr);
    auto keys = grid->solutionTileKeyMatrix();
    keys[0][0] = 99; // the copy is ours to change
    EXPECT_EQ(grid->solutionTileKeyMatrix()[0][0], 1);

    // Build the position directly through a layout with the blank first: same solution matrix
    // is not shared, so compare key matrices instead.
    auto swapped = Grid::Parse(4, 4, "(x 1) 2 3 4 5 6 7 8 9 10 11 12 4 13 14 1");
    ASSERT_NE(swapped, nullptr);
    EXPECT_EQ(swapped->ComputeTileKeyMatrix(), grid->solutionTileKeyMatrix());
}

TEST(Grid, PieceAtAndAccessors) {
    auto grid = Grid::Parse(4, 3, "1 2 3 4 5 (h 6 7) 8 9 10 11 (x 12)");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->pieceAt(3, 2), nullptr);
    EXPECT_EQ(grid->pieceAt(1, 1), grid->pieceAt(2, 1));
    EXPECT_THROW(grid->pieceAt(4, 0), std::invalid_argument);
    EXPECT_THROW(grid->pieceAt(0, -1), std::invalid_argument);
    Piece& merged = *grid->pieceAt(1, 1);
    EXPECT_THROW(merged.X(), std::logic_error);
    EXPECT_EQ(merged.Y(), 1);
    ASSERT_EQ(merged.TileKeyCount(), 2);
    EXPECT_EQ(merged.TileKey(0), 6);
    EXPECT_EQ(merged.TileKey(1), 7);
    EXPECT_THROW(merged.TileKey(2), std::out_of_range);
    merged.setLeftX(2);
    EXPECT_EQ(merged.topLeft(), (Point{2, 1}));
    merged.setTopY(0);
    EXPECT_EQ(merged.topLeft(), (Point{2, 0}));
}

TEST(Grid, CopyIsIndependent) {
    auto source = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
    ASSERT_NE(source, nullptr);
    source->ShiftDirection(Direction::Right);
    int sourceEvents = 0;
    auto sourceSubscription = source->gridChangeStream().listen([&] { ++sourceEvents; });

    auto copy = Grid::copy(*source);
    EXPECT_EQ(copy->moveCt(), 1);
    EXPECT_FALSE(copy->isSolved());
    EXPECT_EQ(testing::boardText(*copy), testing::boardText(*source));
    int copyEvents = 0;
    auto copySubscription = copy->gridChangeStream().listen([&] { ++copyEvents; });

    ASSERT_NE(copy->ShiftDirection(Direction::Left), nullptr);
    copy->notifications().drain();
    source->notifications().drain();
    EXPECT_EQ(copyEvents, 1);
    EXPECT_EQ(sourceEvents, 0);
    EXPECT_TRUE(copy->isSolved());
    EXPECT_FALSE(source->isSolved());
    EXPECT_EQ(source->moveCt(), 1);
    EXPECT_EQ(testing::boardText(*source), "1 2 3 / 4 _ 5");
    for (std::size_t i = 0; i < copy->pieces().size(); ++i) {
        EXPECT_NE(copy->pieces()[i].get(), source->pieces()[i].get());
    }
    testing::expectInvariants(*copy);
    testing::expectInvariants(*source);
}

} // namespace
} // namespace vardello
