// Board geometry: cell size, origin, size rule, tap mapping, bevel and arrow shapes.
#include "boardgeometry.h"

#include <algorithm>

namespace vardello {

double cellSizeFor(QSizeF size, int colCt, int rowCt) {
    return std::min(size.width() / colCt, size.height() / rowCt);
}

QPointF boardOrigin(QSizeF size, int colCt, int rowCt) {
    const double c = cellSizeFor(size, colCt, rowCt);
    return {(size.width() - c * colCt) / 2.0, (size.height() - c * rowCt) / 2.0};
}

QSizeF applySizeRule(QSizeF minimum, QSizeF maximum, int colCt, int rowCt) {
    const double c = cellSizeFor(maximum, colCt, rowCt);
    const double width = c * colCt;
    const double height = c * rowCt;
    if (width >= minimum.width() && height >= minimum.height()) {
        return {std::clamp(width, minimum.width(), maximum.width()),
                std::clamp(height, minimum.height(), maximum.height())};
    }
    // The grid's shape cannot meet the minimum: take all the room and leave bands beside it.
    return maximum;
}

std::optional<Point> cellAt(QPointF position, QSizeF size, int colCt, int rowCt) {
    const double c = cellSizeFor(size, colCt, rowCt);
    const QPointF p = position - boardOrigin(size, colCt, rowCt);
    const double boardWidth = c * colCt;
    const double boardHeight = c * rowCt;
    if (!(c > 0.0) || p.x() < 0.0 || p.y() < 0.0 || p.x() >= boardWidth || p.y() >= boardHeight) {
        return std::nullopt;
    }
    // The fraction of the board times the count can round up to the count itself at the very
    // last pixel; the clamp keeps such a tap in the last column or row.
    const int column = std::clamp(static_cast<int>(p.x() / boardWidth * colCt), 0, colCt - 1);
    const int row = std::clamp(static_cast<int>(p.y() / boardHeight * rowCt), 0, rowCt - 1);
    return Point{column, row};
}

QRectF pieceRect(Point topLeft, int width, int height, double cellSize) {
    return {topLeft.x * cellSize, topLeft.y * cellSize, width * cellSize, height * cellSize};
}

std::array<QPolygonF, 4> bevelSides(QRectF rect, double size) {
    const double w = bevelWidthPerCell * size;
    const double l = rect.left();
    const double t = rect.top();
    const double r = rect.right();
    const double b = rect.bottom();
    return {
        QPolygonF({{l, t}, {r, t}, {r - w, t + w}, {l + w, t + w}}),
        QPolygonF({{l, t}, {l + w, t + w}, {l + w, b - w}, {l, b}}),
        QPolygonF({{l, b}, {l + w, b - w}, {r - w, b - w}, {r, b}}),
        QPolygonF({{r, t}, {r, b}, {r - w, b - w}, {r - w, t + w}}),
    };
}

QPolygonF arrowTriangle(Direction direction, int width, int height) {
    // The tip sits 1/16 cell inside the piece's edge; the base is 1/4 cell wide, 1/8 behind it,
    // centred on the row or column of the cell that faces the move.
    constexpr double tip = 0.4375;
    constexpr double base = 0.3125;
    constexpr double half = 0.125;
    const double right = width - 1;
    const double bottom = height - 1;
    if (direction == Direction::Left) {
        return QPolygonF({{-tip, 0}, {-base, -half}, {-base, half}});
    }
    if (direction == Direction::Right) {
        return QPolygonF({{right + tip, 0}, {right + base, -half}, {right + base, half}});
    }
    if (direction == Direction::Up) {
        return QPolygonF({{0, -tip}, {-half, -base}, {half, -base}});
    }
    if (direction == Direction::Down) {
        return QPolygonF({{0, bottom + tip}, {-half, bottom + base}, {half, bottom + base}});
    }
    return {};
}

} // namespace vardello
