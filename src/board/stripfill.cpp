// Fills and strokes in strips of whole device rows.
#include "stripfill.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>

namespace vardello {

namespace {

// One pass of polygon clipping against a horizontal line: keeps the side where inside() holds
// and puts a point on the line wherever an edge crosses it.
template <typename Inside>
QPolygonF clipAgainstRow(const QPolygonF& polygon, double y, Inside inside) {
    QPolygonF result;
    const qsizetype n = polygon.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = polygon[i];
        const QPointF b = polygon[(i + 1) % n];
        const bool aInside = inside(a.y());
        if (aInside) {
            result << a;
        }
        if (aInside != inside(b.y())) {
            const double t = (y - a.y()) / (b.y() - a.y());
            result << QPointF(a.x() + t * (b.x() - a.x()), y);
        }
    }
    return result;
}

} // namespace

QPolygonF clipToRows(const QPolygonF& polygon, double top, double bottom) {
    const QPolygonF below = clipAgainstRow(polygon, top, [top](double y) { return y >= top; });
    return clipAgainstRow(below, bottom, [bottom](double y) { return y <= bottom; });
}

void fillInStrips(QPainter& painter, const QPainterPath& path, const QBrush& brush) {
    bool invertible = false;
    const QTransform toDevice = painter.deviceTransform();
    const QTransform fromDevice = toDevice.inverted(&invertible);
    if (!invertible) {
        return; // a degenerate transform draws nothing anyway
    }
    // Curves are flattened at 16 times the size, so their edges stay as round as the engine
    // draws them.
    constexpr double fine = 16.0;
    QList<QPolygonF> outlines =
        path.toSubpathPolygons(toDevice * QTransform::fromScale(fine, fine));
    const QTransform shrink = QTransform::fromScale(1 / fine, 1 / fine);
    for (QPolygonF& outline : outlines) {
        outline = shrink.map(outline);
    }
    QRectF bounds;
    for (const QPolygonF& outline : outlines) {
        bounds |= outline.boundingRect();
    }
    if (bounds.isEmpty()) {
        return;
    }
    const double first = std::floor(bounds.top() / stripRows) * stripRows;
    for (double top = first; top < bounds.bottom(); top += stripRows) {
        QPainterPath strip;
        strip.setFillRule(path.fillRule());
        for (const QPolygonF& outline : outlines) {
            const QPolygonF part = clipToRows(outline, top, top + stripRows);
            if (part.size() >= 3) {
                strip.addPolygon(fromDevice.map(part));
                strip.closeSubpath();
            }
        }
        if (!strip.isEmpty()) {
            painter.fillPath(strip, brush);
        }
    }
}

void strokeInStrips(QPainter& painter, const QPainterPath& path, const QPen& pen) {
    QPainterPathStroker stroker(pen);
    fillInStrips(painter, stroker.createStroke(path), pen.brush());
}

} // namespace vardello
