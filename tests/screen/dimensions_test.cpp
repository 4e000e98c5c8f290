// Screen geometry: shapes and sizes for window sizes, boundaries included.
#include "screen/dimensions.h"

#include <gtest/gtest.h>

namespace vardello {
namespace {

// A window size and the figures expected for it. The rows fill the fields by position, so two
// sizes swapped here or in a row still compile and are checked against the wrong field.
struct Row {
    double w, h;
    Orientation orientation;
    double h1, h2, space1, space2, space4, goalSize, puzzleSize, solvedFontSize, dropdownFontSize,
        dialogFontSize;
};

TEST(Dimensions, ShapesAndSizes) {
    using O = Orientation;
    // The factors depend on the shape: goalSize is 0.2 × 600 = 120 in the first portrait row, but
    // 0.4 × 900 = 360 in the first landscape one. At height 1000, the widths 660 and 670 lie
    // either side of the change from portrait to square, 1630 and 1640 either side of the change
    // to landscape. A width of zero counts as square, with all sizes zero.
    const Row rows[] = {
        {600, 1000, O::portrait, 39, 22.5, 30, 12, 1.5, 120, 540, 108, 22.5, 22.5},
        {1200, 800, O::square, 52, 30, 40, 16, 2, 160, 480, 96, 30, 22.5},
        {1600, 900, O::landscape, 54, 33.75, 45, 18, 2.25, 360, 810, 162, 27, 33.75},
        {1000, 1000, O::square, 65, 37.5, 50, 20, 2.5, 200, 600, 120, 37.5, 28.125},
        {670, 1000, O::square, 43.55, 25.125, 33.5, 13.4, 1.675, 134, 402, 80.4, 25.125, 18.84375},
        {660, 1000, O::portrait, 42.9, 24.75, 33, 13.2, 1.65, 132, 594, 118.8, 24.75, 24.75},
        {1630, 1000, O::square, 65, 37.5, 50, 20, 2.5, 200, 600, 120, 37.5, 28.125},
        {1640, 1000, O::landscape, 60, 37.5, 50, 20, 2.5, 400, 900, 180, 30, 37.5},
        {0, 500, O::square, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.w << " x " << row.h);
        const Dimensions d{QSizeF(row.w, row.h)};
        EXPECT_EQ(d.orientation, row.orientation);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so a computed size such as 43.55
        // need not match its literal bit for bit.
        EXPECT_DOUBLE_EQ(d.h1, row.h1);
        EXPECT_DOUBLE_EQ(d.h2, row.h2);
        EXPECT_DOUBLE_EQ(d.space1, row.space1);
        EXPECT_DOUBLE_EQ(d.space2, row.space2);
        EXPECT_DOUBLE_EQ(d.space4, row.space4);
        EXPECT_DOUBLE_EQ(d.goalSize, row.goalSize);
        EXPECT_DOUBLE_EQ(d.puzzleSize, row.puzzleSize);
        EXPECT_DOUBLE_EQ(d.solvedFontSize, row.solvedFontSize);
        EXPECT_DOUBLE_EQ(d.dropdownFontSize, row.dropdownFontSize);
        EXPECT_DOUBLE_EQ(d.dialogFontSize, row.dialogFontSize);
    }
    EXPECT_EQ(orientationText(Orientation::portrait), "Orientation.portrait");
}

} // namespace
} // namespace vardello
