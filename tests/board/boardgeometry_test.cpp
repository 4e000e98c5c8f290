// The size rule, the board origin and tap-to-cell mapping, as pure functions.
#include "board/boardgeometry.h"

#include <QLineF>

#include <gtest/gtest.h>

#include <cmath>

namespace vardello {
namespace {

// Pins down how a box becomes a board: the cell is a square whose side is the smaller of width /
// columns and height / rows, the board is centred in the box, and a tap is mapped back to a cell
// through the same numbers. The tests walk tables of cases, with SCOPED_TRACE telling which one
// failed. Arrow triangles are checked on their own, in units of one cell.
struct SizeCase {
    const char* name;
    QSizeF minimum;
    QSizeF maximum;
    int colCt;
    int rowCt;
    QSizeF expected;
};

// The largest size with the grid's proportions is taken if it meets the minimum, otherwise the
// whole maximum. 3x2 under 300 x 300 gives cells of min(100, 150) = 100 and a size of 300 x 200; a
// minimum height of 250 rules that out, so the result is 300 x 300.
TEST(SizeRule, FitsTheGridsProportionsOrTakesTheWholeMaximum) {
    const SizeCase cases[] = {
        {"3x2 board under loose 300", {0, 0}, {300, 300}, 3, 2, {300, 200}},
        {"3x2 board forced to 300", {300, 300}, {300, 300}, 3, 2, {300, 300}},
        {"4x4 goal under loose 200", {0, 0}, {200, 200}, 4, 4, {200, 200}},
        {"3x2 goal under loose 120", {0, 0}, {120, 120}, 3, 2, {120, 80}},
        {"5x5 in a wide box", {0, 0}, {800, 400}, 5, 5, {400, 400}},
        {"minimum met", {150, 100}, {300, 300}, 3, 2, {300, 200}},
        {"minimum height missed", {0, 250}, {300, 300}, 3, 2, {300, 300}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(applySizeRule(c.minimum, c.maximum, c.colCt, c.rowCt), c.expected);
    }
}

struct OriginCase {
    const char* name;
    QSizeF size;
    int colCt;
    int rowCt;
    double cell;
    QPointF origin;
};

// In the 500 x 200 box the cell is min(166.7, 100) = 100, so the board is 300 wide and starts at
// (500 - 300) / 2 = 100.
TEST(BoardGeometry, CellSizeAndCentredOrigin) {
    const OriginCase cases[] = {
        {"board as large as its box", {300, 200}, 3, 2, 100, {0, 0}},
        {"bands above and below", {300, 300}, 3, 2, 100, {0, 50}},
        {"bands left and right", {500, 200}, 3, 2, 100, {100, 0}},
        {"4x4 goal at 200", {200, 200}, 4, 4, 50, {0, 0}},
        {"3x2 goal at 120 x 80", {120, 80}, 3, 2, 40, {0, 0}},
    };
    for (const OriginCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(cellSizeFor(c.size, c.colCt, c.rowCt), c.cell);
        EXPECT_EQ(boardOrigin(c.size, c.colCt, c.rowCt), c.origin);
    }
}

struct TapCase {
    const char* name;
    QPointF position;
    std::optional<Point> cell;
};

TEST(TapToCell, MapsTheBoardAndIgnoresTheBands) {
    // A 3x2 board in a 300 x 300 box: c = 100, the board spans y 50 to 250.
    const QSizeF box(300, 300);
    // A cell owns its left and top borders but not its right and bottom ones: y 150 is row (150 -
    // 50) / 100 = 1, while y 250 would be row 2 of a board with rows 0 and 1. An x of -0.01 would
    // become column 0 if it were merely truncated.
    const TapCase cases[] = {
        {"top-left corner", {0, 50}, Point{0, 0}},
        {"third column, top row", {250, 60}, Point{2, 0}},
        {"cell border belongs to the right", {100, 150}, Point{1, 1}},
        {"last pixel", {299.999, 249.999}, Point{2, 1}},
        {"band above", {150, 49.99}, std::nullopt},
        {"band below starts at the board's bottom edge", {150, 250}, std::nullopt},
        {"left of the box", {-0.01, 100}, std::nullopt},
        {"right edge of the board", {300, 100}, std::nullopt},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Point> cell = cellAt(c.position, box, 3, 2);
        // A mismatch ends the test here, so the expected cell is read below only when there is
        // one.
        ASSERT_EQ(cell.has_value(), c.cell.has_value());
        if (cell) {
            EXPECT_EQ(cell->x, c.cell->x);
            EXPECT_EQ(cell->y, c.cell->y);
        }
    }
}

TEST(TapToCell, TheLastRepresentablePositionStaysOnTheBoard) {
    // The board's extent is c × count, which need not be the box's side to the last bit.
    const struct {
        double side;
        int count;
    } boards[] = {{810, 5}, {300, 3}, {97.3, 3}, {0.7, 5}, {1e6 / 3, 4}, {589.9, 5}};
    for (const auto& b : boards) {
        SCOPED_TRACE(b.side);
        const QSizeF box(b.side, b.side);
        // The largest double below the far edge; divided by the cell size it may round up to the
        // count itself, one past the last cell.
        const double last = std::nextafter(cellSizeFor(box, b.count, b.count) * b.count, 0.0);
        const std::optional<Point> cell = cellAt(QPointF(last, last), box, b.count, b.count);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->x, b.count - 1);
        EXPECT_EQ(cell->y, b.count - 1);
    }
}

TEST(BoardGeometry, ArrowTipsSitJustInsideTheEdgeFacingTheMove) {
    // In cell units from the centre of the top-left cell; a 3-wide or 3-high merged tile points
    // out of its far cell.
    const struct {
        const char* name;
        Direction direction;
        int width;
        int height;
        // For a 3-wide tile the far cell's centre lies at 2 and its edge at 2.5; the tip sits 1/16
        // cell inside that, at 2.4375.
        QPointF tip;
    } cases[] = {
        {"left", Direction::Left, 1, 1, {-0.4375, 0}},
        {"right of a 3-wide tile", Direction::Right, 3, 1, {2.4375, 0}},
        {"up", Direction::Up, 1, 1, {0, -0.4375}},
        {"down from a 3-high tile", Direction::Down, 1, 3, {0, 2.4375}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPolygonF arrow = arrowTriangle(c.direction, c.width, c.height);
        ASSERT_EQ(arrow.size(), 3);
        EXPECT_EQ(arrow[0], c.tip);
        // The base is 1/4 cell wide and 1/8 cell behind the tip.
        EXPECT_DOUBLE_EQ(QLineF(arrow[1], arrow[2]).length(), 0.25);
        const QPointF baseMiddle = (arrow[1] + arrow[2]) / 2;
        EXPECT_DOUBLE_EQ(QLineF(arrow[0], baseMiddle).length(), 0.125);
    }
    EXPECT_TRUE(arrowTriangle(Direction::None, 1, 1).isEmpty());
}

} // namespace
} // namespace vardello
