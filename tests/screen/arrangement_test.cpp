// The three arrangements as a pure function: the worked window shapes, where each section goes
// relative to the others, the selection row in narrow columns, the loading state's places and
// the backdrop's fade.
#include "screen/arrangement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vardello {
namespace {

// Measured sizes that stay the same in every window, so a row's rectangles can be checked by hand.
SectionSizes fixedSizes(QSize boardGrid = {4, 4}) {
    SectionSizes sizes;
    sizes.titleHeight = 60;
    sizes.labels = {QSize(100, 20), QSize(90, 20), QSize(60, 20)};
    sizes.lists = {QSize(150, 30), QSize(150, 30), QSize(150, 30)};
    sizes.goalLabel = QSize(50, 20);
    sizes.button = QSize(120, 30);
    sizes.moveLineHeight = 20;
    sizes.goalGrid = boardGrid;
    sizes.goalShown = true;
    sizes.boardGrid = boardGrid;
    return sizes;
}

std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

struct WorkedCase {
    const char* name;
    QSize window;
    QSize grid; // columns × rows
    Orientation orientation;
    int columnWidth;
    QRect titleBand;
    QRect board;
};

TEST(Arrangement, WorkedWindowShapes) {
    using O = Orientation;
    const WorkedCase cases[] = {
        // The whole width; gaps of space2 = 12 down the column; the board 0.9 × 600 under the
        // goal and the buttons, centred.
        {"portrait 600 x 1000",
         {600, 1000},
         {4, 4},
         O::portrait,
         600,
         {0, 12, 600, 60},
         {30, 306, 540, 540}},
        // The control column 648 wide and the board 810 spread across 1600: 71 free on each
        // side of either, the column's content (580 high) and the board section centred
        // vertically.
        {"landscape 1600 x 900",
         {1600, 900},
         {4, 4},
         O::landscape,
         648,
         {36, 160, 648, 60},
         {755, 55, 810, 810}},
        // A goal and a board of 2 rows of 3: the column's content is 120 lower, and the board's
        // section 270 lower, so both start lower.
        {"landscape 1600 x 900, 2x3 board",
         {1600, 900},
         {3, 2},
         O::landscape,
         648,
         {36, 220, 648, 60},
         {755, 190, 810, 540}},
        // An 800 x 800 box at the top centre; the board bound 0.6 × 800.
        {"square 1200 x 800",
         {1200, 800},
         {4, 4},
         O::square,
         800,
         {200, 16, 800, 60},
         {480, 178, 480, 480}},
        {"square 1000 x 1000",
         {1000, 1000},
         {5, 5},
         O::square,
         1000,
         {0, 20, 1000, 60},
         {350, 190, 600, 600}},
    };
    for (const WorkedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Dimensions d{QSizeF(c.window)};
        ASSERT_EQ(d.orientation, c.orientation);
        EXPECT_EQ(controlColumnWidth(d), c.columnWidth);
        const Arrangement a = arrange(d, fixedSizes(c.grid));
        EXPECT_EQ(a.titleBand, c.titleBand) << text(a.titleBand);
        EXPECT_EQ(a.board, c.board) << text(a.board);
        // The move count line is as wide as the board, right over it.
        EXPECT_EQ(a.moveCountLine, QRect(c.board.x(), c.board.y() - 20, c.board.width(), 20));
    }
}

// Every window shape, its boundaries and small and huge windows among them.
const QSize someWindows[] = {{600, 1000},  {800, 1200},  {660, 1000},  {670, 1000}, {1000, 1000},
                             {1200, 800},  {1630, 1000}, {1640, 1000}, {1600, 900}, {1280, 720},
                             {1920, 1050}, {600, 600},   {1092, 614},  {3840, 2000}};

std::vector<QRect> controls(const Arrangement& a) {
    std::vector<QRect> rects(a.labels.begin(), a.labels.end());
    rects.insert(rects.end(), a.lists.begin(), a.lists.end());
    rects.insert(rects.end(), a.buttons.begin(), a.buttons.end());
    for (const QRect& r : {a.titleBand, a.goalLabel, a.goalBox, a.moveCountLine, a.board}) {
        rects.push_back(r);
    }
    return rects;
}

TEST(Arrangement, SectionsKeepTheirOrderAndNeverOverlap) {
    for (const QSize window : someWindows) {
        const Dimensions d{QSizeF(window)};
        SCOPED_TRACE(::testing::Message() << window.width() << " x " << window.height());
        // Sizes that grow with the window, as the widgets' own do.
        SectionSizes sizes = fixedSizes({3, 2});
        const double h2 = d.h2;
        sizes.titleHeight = int(1.2 * d.h1);
        sizes.labels = {QSize(int(5 * h2), int(1.3 * h2)), QSize(int(4.5 * h2), int(1.3 * h2)),
                        QSize(int(3 * h2), int(1.3 * h2))};
        for (QSize& list : sizes.lists) {
            list = QSize(int(5 * d.dropdownFontSize), int(1.6 * d.dropdownFontSize));
        }
        sizes.goalLabel = QSize(int(2.5 * h2), int(1.3 * h2));
        sizes.button = QSize(int(5.5 * h2), int(1.6 * h2));
        sizes.moveLineHeight = int(1.3 * h2);
        const Arrangement a = arrange(d, sizes);

        const std::vector<QRect> rects = controls(a);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(QRect(QPoint(0, 0), window).contains(rects[i]))
                << i << ": " << text(rects[i]);
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                EXPECT_FALSE(rects[i].intersects(rects[j]))
                    << i << ": " << text(rects[i]) << ", " << j << ": " << text(rects[j]);
            }
        }
        // Title over the selection row over the goal and the buttons, in every arrangement.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_LT(a.titleBand.bottom(), a.labels[i].top());
            EXPECT_EQ(a.lists[i].top(), a.labels[i].bottom() + 1);
            EXPECT_LT(a.lists[i].bottom(), a.goalLabel.top());
            EXPECT_LT(a.lists[i].bottom(), a.buttons[0].top());
        }
        EXPECT_EQ(a.goalBox.top(), a.goalLabel.bottom() + 1);
        for (std::size_t i = 1; i < 4; ++i) {
            EXPECT_EQ(a.buttons[i].left(), a.buttons[0].left());
            EXPECT_GT(a.buttons[i].top(), a.buttons[i - 1].bottom());
        }
        // Bottom edges (exclusive) of the goal and button pair, and the board section's extent.
        const int margin = qRound(d.space4);
        const int controlsBottom =
            std::max(a.goalBox.bottom() + 1, a.buttons[3].bottom() + 1 + margin);
        const int boardSectionTop = a.moveCountLine.top();
        const int boardSectionBottom = a.board.bottom() + 1;
        switch (d.orientation) {
        case Orientation::portrait:
            // Goal beside the buttons, the board section right under both.
            EXPECT_LT(a.goalBox.right(), a.buttons[0].left());
            EXPECT_EQ(boardSectionTop, controlsBottom);
            break;
        case Orientation::landscape:
            // The board right of the control column, the column's sections inside it.
            EXPECT_GT(a.moveCountLine.left(), a.titleBand.right());
            EXPECT_LE(a.buttons[0].right(), a.titleBand.right());
            EXPECT_EQ(a.titleBand.width(), controlColumnWidth(d));
            // Both the column's content and the board section centred vertically.
            EXPECT_NEAR(a.titleBand.top() + controlsBottom, window.height(), 1);
            EXPECT_NEAR(boardSectionTop + boardSectionBottom, window.height(), 1);
            break;
        case Orientation::square:
            // Goal over the buttons, both left of the board, all in the box at the top centre.
            EXPECT_LT(a.goalBox.bottom(), a.buttons[0].top());
            EXPECT_LT(std::max(a.goalBox.right(), a.buttons[0].right()), a.board.left());
            EXPECT_LE(a.board.right(), a.titleBand.right());
            EXPECT_LT(a.board.bottom(), a.titleBand.width());
            EXPECT_EQ(a.titleBand.left(), (window.width() - a.titleBand.width()) / 2);
            // The goal and buttons centred vertically on the board section.
            EXPECT_NEAR(a.goalLabel.top() + controlsBottom, boardSectionTop + boardSectionBottom,
                        2);
            break;
        }
    }
}

TEST(Arrangement, SelectionRowSpreadsKeepsItsGapsAndGivesUpListWidthLast) {
    // The row's columns: the wider of label and list.
    struct Case {
        const char* name;
        int listWidth;
        QSize window;
        std::array<int, 3> listLefts;
        std::array<int, 3> listWidths;
    };
    // 600 x 1000: the gap is space1 = 30 and the row 600 wide.
    const Case cases[] = {
        // 450 of columns: 50 free per column, spread as 25 | 50 | 50 | 25.
        {"spread", 150, {600, 1000}, {25, 225, 425}, {150, 150, 150}},
        // 540 of columns: a spread would leave 20 between them, less than the gap; the gaps
        // stay 30 and the ends take what is left.
        {"never closer than the gap", 180, {600, 1000}, {0, 210, 420}, {180, 180, 180}},
        // 690 + 60 > 600: even the least legible size does not fit, so the columns share the
        // row less 4 gaps of max(2, 600 / 60) = 10 in proportion (186 each), the lists shrink
        // to them, and the three are spread over what is left.
        {"squeezed", 230, {600, 1000}, {7, 207, 407}, {186, 186, 186}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionSizes sizes = fixedSizes();
        for (QSize& list : sizes.lists) {
            list.setWidth(c.listWidth);
        }
        const Dimensions d{QSizeF(c.window)};
        const Arrangement a = arrange(d, sizes);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(a.lists[i].left(), c.listLefts[i]) << i;
            EXPECT_EQ(a.lists[i].width(), c.listWidths[i]) << i;
            // Each label centred over its list's column.
            EXPECT_EQ(a.labels[i].center().x(), a.lists[i].center().x()) << i;
        }
        EXPECT_EQ(selectionRowWidth(d, sizes.labels, sizes.lists), 3 * c.listWidth + 60);
    }
}

TEST(Arrangement, LoadingKeepsEveryPlace) {
    for (const QSize window : someWindows) {
        SCOPED_TRACE(::testing::Message() << window.width() << " x " << window.height());
        const Dimensions d{QSizeF(window)};
        SectionSizes loaded = fixedSizes({3, 2});
        SectionSizes loading = loaded;
        loading.goalShown = false;
        const Arrangement shown = arrange(d, loaded);
        const Arrangement waiting = arrange(d, loading);
        // The goal's placeholder is the whole goalSize square; the thumbnail keeps its grid's
        // proportions inside the same bound.
        EXPECT_EQ(waiting.goalBox.size(), QSize(qRound(d.goalSize), qRound(d.goalSize)));
        EXPECT_EQ(shown.goalBox.width(), waiting.goalBox.width());
        EXPECT_EQ(shown.goalBox.height(), qRound(d.goalSize * 2 / 3));
        // The board's room is kept while its spinner stands there, and the line's over it.
        EXPECT_EQ(shown.board.size(), waiting.board.size());
        EXPECT_EQ(shown.moveCountLine.size(), waiting.moveCountLine.size());
        EXPECT_EQ(waiting.moveCountLine.bottom() + 1, waiting.board.top());
        // The message for missing pictures keeps an eighth of the board free on each side.
        const int inset = shown.board.width() / 8;
        EXPECT_EQ(shown.boardMessage, shown.board.adjusted(inset, 0, -inset, 0));
    }
}

TEST(Arrangement, SizesTakenFromTheRecord) {
    const Dimensions wide{QSizeF(1600, 900)};
    EXPECT_EQ(boardBound(wide, {3, 2}), QSize(810, 540));
    EXPECT_EQ(boardBound(wide, {5, 5}), QSize(810, 810));
    EXPECT_EQ(focusRingWidth(wide), 4);                         // 0.005 × 810
    EXPECT_EQ(focusRingWidth(Dimensions{QSizeF(200, 200)}), 2); // never thinner
    EXPECT_DOUBLE_EQ(loadMessageTextSize(wide), 0.6 * 33.75);
    EXPECT_EQ(selectionColumnGap(wide), 45);
}

TEST(Backdrop, FadesDownOrAcrossFromTheSurfaceToYellowAtThreeQuarters) {
    const QColor cyan = QColor::fromRgba(0xFFB2EBF2);
    // 0.25 × cyan + 0.75 × yellow (0xFFFFEB3B), channel by channel, rounded.
    const QColor end(236, 235, 105);
    const struct {
        Orientation orientation;
        QPointF start;
        QPointF finalStop;
        double fadeStart;
    } cases[] = {
        {Orientation::portrait, {300, 0}, {300, 1000}, 0.3},
        {Orientation::square, {300, 0}, {300, 1000}, 0.3},
        {Orientation::landscape, {0, 0}, {599, 999}, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(orientationText(c.orientation).toStdString());
        const QLinearGradient fade = backdropFade(c.orientation, QSize(600, 1000));
        EXPECT_EQ(fade.start(), c.start);
        EXPECT_EQ(fade.finalStop(), c.finalStop);
        const QGradientStops expected{{0.0, cyan}, {c.fadeStart, cyan}, {1.0, end}};
        EXPECT_EQ(fade.stops(), expected);
    }
}

} // namespace
} // namespace vardello
