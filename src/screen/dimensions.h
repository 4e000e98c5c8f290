// The geometry of a screen area: its shape, and every size its sections use, all fixed
// fractions of the area's shorter side.
#pragma once

#include <QSizeF>
#include <QString>

namespace vardello {

enum class Orientation { portrait, landscape, square };

// "Orientation.portrait", "Orientation.landscape" or "Orientation.square".
QString orientationText(Orientation orientation);

struct Dimensions {
    explicit Dimensions(QSizeF size);

    QSizeF size;
    double h1;
    double h2;
    double space1;
    double space2;
    double space4;
    Orientation orientation;
    double goalSize;
    double puzzleSize;
    double solvedFontSize;
    double dropdownFontSize;
    double dialogFontSize;

    double shorterSide() const;
};

// Fractions the screen takes from the record beside the record's own fields.
// The landscape control column is this much of the area's height: with the board's 0.9 × the
// height beside it, the two need 1.62 × the height, and a landscape area is wider than 1.63 ×.
inline constexpr double controlColumnPerHeight = 0.72;
// The title band's elevation, per shorter side.
inline constexpr double titleElevationPerSide = 0.01;
// The board's focus ring, per puzzleSize: a margin thin enough to cover no tile.
inline constexpr double focusRingPerPuzzleSize = 0.005;
// The message that stands in for missing pictures, per h2: smaller, as it may run to a few lines.
inline constexpr double loadMessagePerH2 = 0.6;

} // namespace vardello
