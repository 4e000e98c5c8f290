// Fills and strokes in strips of a few device rows. Qt's raster engine hands every fill of 96
// spans or more to its thread pool and waits for it; for the board's small shapes (move arrows
// and fixed-tile markers, which pass 96 rows at a device pixel ratio of 2) that wait costs more
// than the fill itself. Strips that end on whole device rows give exactly the pixels of one
// fill, so the board looks the same. Bevels are copied from pictures drawn once per piece size,
// and the goal's outlines are faster as single strokes.
#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <vector>

class QPainter;

namespace vardello {

// Rows per strip: an anti-aliased edge can make three spans a row, and 3 × 28 stays below 96.
inline constexpr int stripRows = 28;

// The part of a polygon between the horizontal lines y = top and y = bottom; the polygon may be
// concave. Fewer than three points when nothing of it lies there.
QPolygonF clipToRows(const QPolygonF& polygon, double top, double bottom);

// Fills a path (in the painter's coordinates) as QPainter::fillPath would, strip by strip.
void fillInStrips(QPainter& painter, const QPainterPath& path, const QBrush& brush);

// Strokes a path as QPainter::strokePath would, strip by strip.
void strokeInStrips(QPainter& painter, const QPainterPath& path, const QPen& pen);

} // namespace vardello
