// The screen's three arrangements as one pure function: from the geometry record and the
// measured sizes of the sections to the rectangle of every widget of the screen.
#pragma once

#include "screen/dimensions.h"

#include <QLinearGradient>
#include <QRect>
#include <QSize>

#include <array>

namespace vardello {

// Sections that are built in one pass and measured before they are placed. Sizes are whole
// pixels: the size hints of the widgets at the text sizes of the record.
struct SectionSizes {
    int titleHeight = 0;           // the title band at the column's width, without its shadow
    std::array<QSize, 3> labels{}; // "Tile Layout:", "Difficulty:", "Image:"
    std::array<QSize, 3> lists{};  // the three drop-down lists at their fitted text size
    QSize goalLabel;               // "Goal:"
    QSize button;                  // the widest and the tallest of the four command buttons
    int moveLineHeight = 0;        // the move count line
    QSize goalGrid;                // the goal's columns × rows
    bool goalShown = false;        // the thumbnail is shown (else a placeholder box waits)
    QSize boardGrid;               // the working grid's columns × rows
};

// Where every widget of the screen goes, in the screen's own coordinates.
struct Arrangement {
    QRect titleBand; // the band itself; its shadow reaches below into the gap
    std::array<QRect, 3> labels;
    std::array<QRect, 3> lists;
    QRect goalLabel;
    QRect goalBox; // the thumbnail, or its spinner or message while the pictures load
    std::array<QRect, 4> buttons; // "How to Play", "Restore", "Rescramble", "Next Level"
    QRect moveCountLine;
    QRect board;        // the board area, or its spinner while the pictures load
    QRect boardMessage; // why the pictures did not load, over the board's place
};

// The arrangement of the record's shape: portrait, landscape or square.
Arrangement arrange(const Dimensions& dimensions, const SectionSizes& sizes);

// The width of the column that holds the title band and the selection row: the whole width in
// portrait, the control column in landscape, the box's side in square.
int controlColumnWidth(const Dimensions& dimensions);

// The width the selection row may take: the column's that holds it, and in landscape, where the
// row needs more, all the width beside the board, less an ordinary gap at each end. The board is
// taken at its largest, so the room follows from the window alone.
int selectionRowRoom(const Dimensions& dimensions);

// The least room between two columns of the selection row.
int selectionColumnGap(const Dimensions& dimensions);

// The width the selection row needs: its three columns and the least gap between neighbours.
int selectionRowWidth(const Dimensions& dimensions, const std::array<QSize, 3>& labels,
                      const std::array<QSize, 3>& lists);

// The largest size of the board and of its placeholder: the grid's proportions within
// puzzleSize. The place is the same while the pictures load, so nothing jumps when they come.
QSize boardBound(const Dimensions& dimensions, QSize grid);

// The width of the board's focus ring, a thin margin of the board's bound.
int focusRingWidth(const Dimensions& dimensions);

// The text size of the message that stands in for the goal or the board when pictures are
// missing.
double loadMessageTextSize(const Dimensions& dimensions);

// The backdrop over the pale cyan surface: a fade from clear yellow to yellow at 75 % opacity,
// down the screen, or across it from the top-left corner in landscape.
QLinearGradient backdropFade(Orientation orientation, QSize area);

// The smallest text size the drop-down lists step down to when the selection row is too narrow;
// the labels step down with them and keep their proportion to the lists.
inline constexpr int smallestLegibleListTextSize = 12;

} // namespace vardello
