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

} // namespace vardello
