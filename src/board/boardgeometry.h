// Board geometry shared by the board, its taps and the goal thumbnail: cell size, board origin,
// the size rule, tap-to-cell mapping, and the shapes of bevels and move arrows.
#pragma once

#include "model/direction.h"
#include "model/point.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>

namespace vardello {

// What the board and the thumbnail answer when asked for a size without bounds.
inline constexpr double intrinsicBoardSide = 144.0;

// The side of the square cells: the largest that fits colCt × rowCt cells into the size.
double cellSizeFor(QSizeF size, int colCt, int rowCt);

// The board's top-left corner when it is centred in a box of the given size.
QPointF boardOrigin(QSizeF size, int colCt, int rowCt);

// The shared size rule of the board and the thumbnail: as large as the bounds allow with the
// grid's proportions; when that shape would fall below the minimum, the whole maximum.
QSizeF applySizeRule(QSizeF minimum, QSizeF maximum, int colCt, int rowCt);

// The cell under a position in a box of the given size with the board centred in it, or nullopt
// in the bands beside the board.
std::optional<Point> cellAt(QPointF position, QSizeF size, int colCt, int rowCt);

// The rectangle of a piece of width × height cells whose top-left cell is topLeft.
QRectF pieceRect(Point topLeft, int width, int height, double cellSize);

// How wide a piece's bevel is, as a fraction of the cell size. The board's bevels cached as
// strips (ScaledBevels) are cut to the same depth.
inline constexpr double bevelWidthPerCell = 0.05;

// The four sides of a piece's bevel, in drawing order: top, left, bottom, right. Each is a
// quadrilateral along the inside of the rectangle, bevelWidthPerCell × size wide.
std::array<QPolygonF, 4> bevelSides(QRectF rect, double size);

// The move arrow of a piece of width × height cells, in cell units from the centre of its
// top-left cell: tip first, then the two base corners. Empty for Direction::None.
QPolygonF arrowTriangle(Direction direction, int width, int height);

} // namespace vardello
