// Layout strings: tokens, kinds, placement and every way a layout is rejected.
#include "../support/boardtext.h"
#include "model/grid.h"

#include <gtest/gtest.h>
#include <string>

namespace vardello {
namespace {

using testing::boardText;

// A null board means Parse must return null; otherwise the text is what boardText prints, rows
// split by slashes and the blank as an underscore.
struct ParseCase {
    const char* name;
    int colCt;
    int rowCt;
    std::string layout;
    const char* board; // nullptr: no grid
    // Rejected rows leave this at its default, since the loop goes on to the next case before
    // reading it.
    TileKey blankTileKey = 0;
};

// Tokens take the next free cell in reading order, and a vertical tile also reserves the cells
// below it. In the 4 x 4 case (v 2 6) takes (1, 0) and (1, 1), so after 5 lands on (0, 1) the 7
// skips to (2, 1). The blank must end up as the one cell no tile covers.
TEST(Parse, LayoutsTable) {
    const ParseCase cases[] = {
        {"plain", 3, 2, "1 2 3 4 5 (x 6)", "1 2 3 / 4 5 _", 6},
        {"extra separators", 3, 2, "1, 2,3  4 5 (x 6)", "1 2 3 / 4 5 _", 6},
        {"letters only separate", 3, 2, "a1b2c3 4;5 (xyz 6)", "1 2 3 / 4 5 _", 6},
        {"blank without space", 3, 2, "1 2 3 4 5 (x6)", "1 2 3 / 4 5 _", 6},
        {"horizontal merged", 4, 3, "1 2 3 4 5 (h 6 7) 8 9 10 11 (x 12)",
         "1 2 3 4 / 5 6 7 8 / 9 10 11 _", 12},
        {"vertical merged reserve cells below", 4, 4,
         "1 (v 2 6) 3 4 5 7 8 9 10 (v 11 14) 12 4 13 (x 1)",
         "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 4 13 14 _", 1},
        {"(h 5) is a unit tile", 3, 2, "1 2 3 4 (h 5) (x 6)", "1 2 3 / 4 5 _", 6},
        {"blank in the middle", 2, 2, "1 2 (x 3) 4", "1 2 / _ 4", 3},
        {"blank key shared with a tile", 4, 4, "1 2 3 4 5 6 7 8 9 10 11 12 4 13 14 (x 1)",
         "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 4 13 14 _", 1},
        {"12 is one key", 2, 1, "12 (x 3)", "12 _", 3},
        {"group ends at first )", 2, 1, "(h 1)) (x 2)", "1 _", 2},
        {"1x1 board", 1, 1, "(x 1)", "_", 1},
        // Keys are 64-bit: anything up to 2^63 - 1 is a key.
        {"key past 32 bits", 1, 1, "(xv: 2147483648)", "_", 2147483648},
        {"key past unsigned 32 bits", 2, 1, "4294967296 (x 2)", "4294967296 _", 2},
        {"largest key", 2, 1, "(h 9223372036854775807) (x 9223372036854775807)",
         "9223372036854775807 _", 9223372036854775807},
        {"leading zeros", 2, 1, "00000000000000000000000000001 (x 2)", "1 _", 2},
        // Only line ends stop a group; other characters inside it are ignored, whatever their
        // encoding, and a line end outside a group only separates.
        {"other UTF-8 in a group", 3, 2, "1 2 3 4 5 (x \u2027\u00e9\u3000 6)", "1 2 3 / 4 5 _", 6},
        {"line separator between tokens", 3, 2, "1 2 3\u20284 5\u2029(x 6)", "1 2 3 / 4 5 _", 6},
        {"carriage return between tokens", 3, 2, "1 2 3\r\n4 5 (x 6)", "1 2 3 / 4 5 _", 6},
        // Malformed.
        {"1(h 2 3) is one token", 4, 1, "1(h 2 3) (x 4)", nullptr},
        {"(h) has no number", 3, 2, "1 2 3 4 (h) 5 (x 6)", nullptr},
        {"(f 5 6)", 3, 2, "1 2 3 4 (f 5 6) (x 6)", nullptr},
        {"(x) without key", 3, 2, "1 2 3 4 5 (x)", nullptr},
        {"(x 1 2)", 3, 2, "1 2 3 4 5 (x 1 2)", nullptr},
        {"(X 6) upper case", 3, 2, "1 2 3 4 5 (X 6)", nullptr},
        {"unknown kind", 3, 2, "1 2 3 4 5 (q 6)", nullptr},
        {"merged tile passes a cell", 4, 2, "1 2 3 (h 4 5) 6 (x 7)", nullptr},
        {"blank finds no cell", 4, 2, "1 2 3 (h 4 5) 6 7 (x 8)", nullptr},
        {"token after last-cell blank", 2, 1, "1 (x 2) 3", nullptr},
        {"too many cells", 3, 2, "1 2 3 4 5 6 7 (x 8)", nullptr},
        {"too few cells", 3, 2, "1 2 (x 3)", nullptr},
        {"two blanks", 3, 2, "1 2 3 4 (x 5) (x 6)", nullptr},
        {"no blank token, one empty cell", 3, 2, "1 2 3 4 5", nullptr},
        {"no empty cell", 2, 1, "1 2", nullptr},
        {"empty layout", 3, 2, "", nullptr},
        {"zero columns", 0, 2, "1 (x 2)", nullptr},
        {"negative rows", 2, -1, "1 (x 2)", nullptr},
        {"key past 64 bits", 2, 1, "99999999999999999999999 (x 2)", nullptr},
        {"key past 64 bits by one", 2, 1, "9223372036854775808 (x 2)", nullptr},
        {"blank key past 64 bits", 2, 1, "1 (x 18446744073709551616)", nullptr},
        {"group across a line feed", 3, 2, "1 2 3 4 5 (x\n6)", nullptr},
        {"group across a carriage return", 3, 2, "1 2 3 4 5 (x\r6)", nullptr},
        {"group across a line separator", 3, 2, "1 2 3 4 5 (x\u20286)", nullptr},
        {"group across a paragraph separator", 3, 2, "1 2 3 4 5 (x\u20296)", nullptr},
        {"absurd board", 1 << 30, 1 << 30, "1 2 3 (x 4)", nullptr},
        {"vertical tile off the bottom", 2, 2, "1 (v 2 3 4) (x 5)", nullptr},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto grid = Grid::Parse(c.colCt, c.rowCt, c.layout);
        // Rejection is reported by null alone, so there is nothing more to check for such a row.
        if (c.board == nullptr) {
            EXPECT_EQ(grid, nullptr);
            continue;
        }
        // An ASSERT would leave the whole test at the first bad row, while falling through would
        // dereference null.
        if (grid == nullptr) {
            ADD_FAILURE() << "no grid"; // and go on, so every rejected row shows
            continue;
        }
        EXPECT_EQ(boardText(*grid), c.board);
        // The board text shows the blank without its key, so the key needs a check of its own.
        EXPECT_EQ(grid->blankTileKey(), c.blankTileKey);
        // The layout itself defines the solution, so a fresh grid is solved wherever its blank
        // lies, as in 1 2 / _ 4.
        EXPECT_TRUE(grid->isSolved());
        EXPECT_EQ(grid->moveCt(), 0);
        // These matrices hold the blank's key in the blank's cell, so this covers that cell as
        // well as the tiles.
        EXPECT_EQ(grid->ComputeTileKeyMatrix(), grid->solutionTileKeyMatrix());
        testing::expectInvariants(*grid);
    }
}

// Pieces are listed in token order, which is what makes the indexes below meaningful. The blank is
// not a piece: 15 tokens give 14 pieces, and the vertical tile's extra cell brings the total to 16
// cells.
TEST(Parse, PieceShapesKindsAndOrder) {
    const auto grid = Grid::Parse(4, 4, "1 (v 2 6) 3 4 5 (f 7) 8 9 7 6 10 11 12 13 (x 14)");
    ASSERT_NE(grid, nullptr);
    const auto& pieces = grid->pieces();
    ASSERT_EQ(pieces.size(), 14u);
    const Piece& vertical = *pieces[1];
    EXPECT_EQ(vertical.topLeft(), (Point{1, 0}));
    EXPECT_EQ(vertical.width(), 1);
    EXPECT_EQ(vertical.height(), 2);
    // Keys of a vertical tile run from top to bottom: 2 at (1, 0), 6 at (1, 1).
    EXPECT_EQ(vertical.tileKeys(), (std::vector<TileKey>{2, 6}));
    EXPECT_TRUE(vertical.isMovable());
    EXPECT_EQ(grid->pieceAt(1, 0), grid->pieceAt(1, 1));
    // The sixth token. After 5 takes (0, 1), cell (1, 1) is already reserved by the vertical tile,
    // so the fixed tile lands on (2, 1).
    const Piece& fixed = *pieces[5];
    EXPECT_FALSE(fixed.isMovable());
    EXPECT_EQ(fixed.topLeft(), (Point{2, 1}));
    EXPECT_EQ(grid->blankCell(), (Point{3, 3}));
}

// Each input strains a different part of parsing: raw bytes, one number far too long for a key,
// groups that never close, and far more tiles than the board has cells. All must come back as null
// rather than crash.
TEST(Parse, HostileInputNeverCrashes) {
    std::string bytes;
    // The counter is an int because a char could not reach 256 and the loop would never end. The
    // zero byte becomes part of the string, so it does not cut the layout short.
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
    }
    const std::string longDigits(200000, '7');
    const std::string manyParens(100000, '(');
    std::string manyTokens;
    // Each pass adds two characters, so dropping the first two later leaves 19,999 tiles, which
    // with the blank exactly fill a 20000 x 1 board. On the 5 x 5 board the full text is far too
    // long.
    for (int i = 0; i < 20000; ++i) {
        manyTokens += "1 ";
    }
    for (const std::string& layout : {bytes, longDigits, manyParens, manyTokens + "(x 2)"}) {
        EXPECT_EQ(Grid::Parse(5, 5, layout), nullptr);
    }
    // A huge but fillable layout still parses.
    EXPECT_NE(Grid::Parse(20000, 1, manyTokens.substr(2) + "(x 2)"), nullptr);
}

} // namespace
} // namespace vardello
