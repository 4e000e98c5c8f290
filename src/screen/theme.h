// The game's colours.
#pragma once

#include <QColor>

namespace vardello::theme {

inline const QColor primaryBlue{0x21, 0x96, 0xF3};              // the theme's primary blue
inline const QColor paleCyan = QColor::fromRgba(0xFFB2EBF2);    // the screen's surface
inline const QColor lightCyan = QColor::fromRgba(0xFF80DEEA);   // "Solved!"
inline const QColor yellow = QColor::fromRgba(0xFFFFEB3B);      // the backdrop fades
inline const QColor lightYellow = QColor::fromRgba(0xFFFFF9C4); // the title band

} // namespace vardello::theme
