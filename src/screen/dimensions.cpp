// Classifies an area's shape and derives its sizes from the shorter side.
#include "screen/dimensions.h"

#include <algorithm>

namespace vardello {

namespace {

// Turns an area's width and height into a shape and a set of sizes. The constructor classifies the
// width-to-height ratio, then multiplies the shorter side by fixed fractions, which pick() selects
// where they depend on the shape. An 800 × 600 area has ratio 1.33, so it is square and its
// puzzleSize is 0.6 × 600 = 360.
Orientation classify(QSizeF size) {
    const double s = std::min(size.width(), size.height());
    // An empty or negative area counts as square, which also avoids dividing by zero.
    const double ratio = s > 0 ? size.width() / size.height() : 1.0;
    // Both bounds belong to square.
    if (ratio < 0.67) {
        return Orientation::portrait;
    }
    if (ratio > 1.63) {
        return Orientation::landscape;
    }
    return Orientation::square;
}

double pick(Orientation orientation, double portrait, double landscape, double square) {
    switch (orientation) {
    case Orientation::portrait:
        return portrait;
    case Orientation::landscape:
        return landscape;
    case Orientation::square:
        break;
    }
    return square;
}

} // namespace

QString orientationText(Orientation orientation) {
    switch (orientation) {
    case Orientation::portrait:
        return QStringLiteral("Orientation.portrait");
    case Orientation::landscape:
        return QStringLiteral("Orientation.landscape");
    case Orientation::square:
        break;
    }
    return QStringLiteral("Orientation.square");
}

Dimensions::Dimensions(QSizeF areaSize) : size(areaSize), orientation(classify(areaSize)) {
    // A negative side, as in a default QSizeF, counts as 0.
    const double s = std::max(0.0, std::min(areaSize.width(), areaSize.height()));
    h2 = 0.0375 * s;
    space1 = 0.05 * s;
    space2 = 0.02 * s;
    space4 = 0.0025 * s;
    h1 = pick(orientation, 0.065 * s, 0.06 * s, 0.065 * s);
    goalSize = pick(orientation, 0.2 * s, 0.4 * s, 0.2 * s);
    puzzleSize = pick(orientation, 0.9 * s, 0.9 * s, 0.6 * s);
    dropdownFontSize = pick(orientation, h2, 0.8 * h2, h2);
    dialogFontSize = pick(orientation, h2, h2, 0.75 * h2);
    // Follows puzzleSize, so it must come after it: a 1200 × 600 landscape gives 0.2 × 540 = 108.
    solvedFontSize = 0.2 * puzzleSize;
}

double Dimensions::shorterSide() const {
    return std::max(0.0, std::min(size.width(), size.height()));
}

} // namespace vardello
