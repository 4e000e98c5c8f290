// The game's colours, and the keyboard focus frame drawn in its blue.
#pragma once

#include "screen/pixels.h"

#include <QColor>

namespace vardello::theme {

inline const QColor primaryBlue{0x21, 0x96, 0xF3};              // the theme's primary blue
inline const QColor paleCyan = QColor::fromRgba(0xFFB2EBF2);    // the screen's surface
inline const QColor lightCyan = QColor::fromRgba(0xFF80DEEA);   // "Solved!"
inline const QColor yellow = QColor::fromRgba(0xFFFFEB3B);      // the backdrop fades
inline const QColor lightYellow = QColor::fromRgba(0xFFFFF9C4); // the title band

// The width of the primary-blue frame round a list or a button that has the keyboard, from the
// screen's ordinary text size (`h2`, the buttons' labels): as wide as the board's focus ring
// (4 pixels in a 1600 × 900 window), never under 2 pixels. The controls draw it in the padding
// round their text, so it covers no letter and moves none.
inline int focusFrameWidth(double textSize) {
    return px(0.12 * textSize, 2);
}

} // namespace vardello::theme
