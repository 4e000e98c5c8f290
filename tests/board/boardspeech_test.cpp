// The board's texts for a screen reader that the screen's tests do not reach: line moves and
// their hints, and the patch descriptions read beside a design's pictures.
#include "board/boardspeech.h"

#include "boardfixtures.h"

#include <gtest/gtest.h>

namespace vardello {
namespace {

// A line move names how many pieces went and the cell the blank left; its hint, how many go
// along with the clicked piece.
TEST(BoardSpeech, LineMovesAndTheirHintsCountThePiecesThatGo) {
    struct Case {
        const char* what;
        const char* layout;
        Point pressed;
        const char* hint;
        const char* move;
    };
    const Case cases[] = {
        {"a row of three",
         "1 2 3 4 5 6 7 8 9 10 11 (x 12)",
         {0, 2},
         "Hint: click row 3, column 1; it and 2 more slide right.",
         "3 pieces slid right into row 3, column 4."},
        {"through a merged piece",
         "1 2 3 4 5 6 7 8 (h 9 10) 11 (x 12)",
         {0, 2},
         "Hint: click row 3, column 1; it and 1 more slide right.",
         "2 pieces slid right into row 3, column 4."},
        {"a column",
         "1 2 3 4 5 6 7 8 9 10 11 (x 12)",
         {3, 0},
         "Hint: click row 1, column 4; it and 1 more slide down.",
         "2 pieces slid down into row 3, column 4."},
        {"the neighbour alone",
         "1 2 3 4 5 6 7 8 9 10 11 (x 12)",
         {2, 2},
         "Hint: click row 3, column 3; it slides right.",
         "Slid right from row 3, column 3 to row 3, column 4."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        auto grid = test::parse(4, 3, row.layout);
        Piece* piece = grid->pieceAt(row.pressed.x, row.pressed.y);
        ASSERT_NE(piece, nullptr);
        const Direction direction = grid->DirectionPieceCanCascade(*piece);
        EXPECT_EQ(hintSentence(*grid, row.pressed, direction), row.hint);
        const auto moved = grid->Cascade(*piece);
        ASSERT_TRUE(moved.has_value());
        EXPECT_EQ(moveSentence(*grid, Game::Move{*moved, direction}), row.move);
    }
}

TEST(BoardSpeech, PatchDescriptionsSkipLinesThatAreNotKeyTabText) {
    const PatchDescriptions patches =
        parsePatchDescriptions("1\tred triangle pointing up on dark green\r\n"
                               "2\t  gold ring  \n"
                               "x\tnot a key\n"
                               "3 no tab\n"
                               "4\t\n"
                               "\n"
                               "12\tcr\xC3\xA8me diamond");
    const PatchDescriptions expected = {{1, "red triangle pointing up on dark green"},
                                        {2, "gold ring"},
                                        {12, QString::fromUtf8("cr\xC3\xA8me diamond")}};
    EXPECT_EQ(patches, expected);
}

} // namespace
} // namespace vardello
