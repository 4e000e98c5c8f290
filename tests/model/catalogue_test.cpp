// The level catalogue: every board, its size, blank and goal pattern.
#include "../support/boardtext.h"
#include "model/catalogue.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace vardello {
namespace {

TEST(Catalogue, DesignFoldersInOrder) {
    const DesignFolders folders = makeDesignFolders();
    const std::vector<std::string> expected = {
        "2×3 ring",     "2×3 intro",     "3×4 intro",    "3×4 ring",    "4×4 quilt",
        "4×4 bullseye", "4×4 plus-sign", "5×5 bullseye", "5×5 grid #1", "5×5 grid #2"};
    EXPECT_EQ(folders.keys(), expected);
    EXPECT_EQ(folders.at("4×4 quilt"), "design-quilt-4x4");
    EXPECT_EQ(folders.at("5×5 grid #2"), "design-grid2-5x5");
    // Names are looked up byte by byte, so the sign typed in this source has to compile to the
    // same bytes as its escape. A source read in the wrong encoding fails here.
    EXPECT_EQ(std::string("×"), "\u00D7");
}

TEST(Catalogue, LevelsInMenuOrder) {
    const Wireframes wireframes = makeWireframes();
    const auto levels = wireframes.keys();
    // Five intro levels come before Level 1, so Level n stands at index n + 4: Level 10 is at 14
    // and Level 12 at 16, the last of 17. The size is asserted first because the indexing below
    // relies on it.
    ASSERT_EQ(levels.size(), 17u);
    EXPECT_EQ(levels.front(), "Intro A (2×3)");
    EXPECT_EQ(levels[5], "Level 1 (4×4)");
    EXPECT_EQ(levels[14], "Level 10 (5×5)");
    EXPECT_EQ(levels.back(), "Level 12 (5×5)");
    EXPECT_EQ(wireframes.at("Intro A (2×3)").keys(),
              (std::vector<std::string>{"2×3 intro", "2×3 ring"}));
    EXPECT_EQ(wireframes.at("Level 10 (5×5)").keys(),
              (std::vector<std::string>{"5×5 bullseye", "5×5 grid #1", "5×5 grid #2"}));
}

TEST(Catalogue, EveryBoardShowsItsDesignsGoal) {
    // The goals are written the way boardText prints them. The blank appears as "_", so its key
    // cannot be read from here and is checked through blankKeys.
    const std::map<std::string, std::string> goals = {
        {"2×3 intro", "1 2 3 / 4 5 _"},
        {"2×3 ring", "1 2 3 / 4 5 _"},
        {"3×4 ring", "1 2 2 3 / 4 5 5 6 / 7 8 8 _"},
        {"3×4 intro", "1 2 3 4 / 5 6 7 8 / 9 10 11 _"},
        {"4×4 quilt", "1 2 3 4 / 5 6 7 8 / 9 7 6 10 / 11 12 13 _"},
        {"4×4 bullseye", "1 2 2 3 / 4 5 6 7 / 4 8 9 7 / 10 11 11 _"},
        {"4×4 plus-sign", "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 4 13 14 _"},
        {"5×5 bullseye", "1 2 2 2 3 / 4 5 6 7 8 / 4 9 10 11 8 / 4 12 13 14 8 / 15 16 16 16 _"},
        {"5×5 grid #1", "1 2 3 4 5 / 6 7 8 9 10 / 11 12 13 14 15 / 16 17 18 7 19 / 20 21 22 23 _"},
        {"5×5 grid #2", "1 2 3 4 5 / 6 7 8 9 10 / 11 12 13 14 15 / 16 9 17 18 19 / 20 21 22 23 _"},
    };
    // The blank of the plus-sign board has key 1, which its first tile shows as well. On the other
    // boards the blank's key is one that no tile shows.
    const std::map<std::string, int> blankKeys = {
        {"2×3 intro", 6},    {"2×3 ring", 6},      {"3×4 ring", 9},      {"3×4 intro", 12},
        {"4×4 quilt", 14},   {"4×4 bullseye", 12}, {"4×4 plus-sign", 1}, {"5×5 bullseye", 17},
        {"5×5 grid #1", 24}, {"5×5 grid #2", 24}};
    // The blank's key is counted too: the quilt shows 1 to 13 and its blank adds 14. The plus-sign
    // board shows 1 to 14 and its blank adds nothing new.
    const std::map<std::string, int> distinctKeys = {
        {"2×3 intro", 6},    {"2×3 ring", 6},      {"3×4 ring", 9},       {"3×4 intro", 12},
        {"4×4 quilt", 14},   {"4×4 bullseye", 12}, {"4×4 plus-sign", 14}, {"5×5 bullseye", 17},
        {"5×5 grid #1", 24}, {"5×5 grid #2", 24}};

    const Wireframes wireframes = makeWireframes();
    const DesignFolders folders = makeDesignFolders();
    int boards = 0;
    for (const auto& [level, designs] : wireframes.entries()) {
        // "Level 3 (4×4)": rows × columns.
        const auto open = level.find('(');
        // Both sizes are read as a single digit, so a board of ten or more rows or columns would
        // need real number parsing. "Intro B (3×4)" gives 3 rows and 4 columns.
        const int rows = level[open + 1] - '0';
        // The sign takes more than one byte in UTF-8, so its length is measured and not assumed to
        // be 1.
        const int columns = level[level.find("×") + std::string("×").size()] - '0';
        for (const auto& [design, factory] : designs.entries()) {
            SCOPED_TRACE(level + " / " + design);
            ++boards;
            EXPECT_TRUE(folders.contains(design));
            const auto grid = factory();
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->colCt(), columns);
            EXPECT_EQ(grid->rowCt(), rows);
            EXPECT_EQ(grid->blankCell(), (Point{columns - 1, rows - 1}));
            EXPECT_EQ(grid->blankTileKey(), blankKeys.at(design));
            EXPECT_TRUE(grid->isSolved());
            EXPECT_EQ(testing::boardText(*grid), goals.at(design));
            // Builds 1, 2, 3 and so on up to the expected count. The grid must return exactly this
            // list, so a gap, a repeat or another order fails.
            std::vector<TileKey> keys(static_cast<std::size_t>(distinctKeys.at(design)));
            for (std::size_t i = 0; i < keys.size(); ++i) {
                keys[i] = static_cast<TileKey>(i) + 1;
            }
            EXPECT_EQ(grid->uniqueTilePatternKeys(), keys);
            testing::expectInvariants(*grid);
        }
    }
    // A design counts once for each level that offers it. The loop checks only the boards it
    // finds, so this total is what notices one that has gone missing.
    EXPECT_EQ(boards, 46);
}

TEST(Catalogue, FactoriesBuildIndependentGrids) {
    const Wireframes wireframes = makeWireframes();
    const GridFactory& factory = wireframes.at("Intro A (2×3)").at("2×3 intro");
    const auto first = factory();
    const auto second = factory();
    ASSERT_NE(first, second);
    // Different pointers alone would not rule out shared pieces. Moving 5 into the blank of the
    // first grid must leave the second one solved.
    first->ShiftDirection(Direction::Right);
    EXPECT_FALSE(first->isSolved());
    EXPECT_TRUE(second->isSolved());
}

} // namespace
} // namespace vardello
