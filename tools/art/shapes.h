// Flat-colour drawing helpers that every picture of the game is built from.
#pragma once

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <initializer_list>

namespace vardello {

// Side of one tile picture in pixels; a design is drawn on a grid of these.
inline constexpr int patchSize = 256;
inline constexpr qreal patchSide = patchSize;

// Opaque colour from 0xRRGGBB.
QColor rgb(QRgb value);

void fillRect(QPainter& painter, const QRectF& rect, const QColor& colour);
void fillPolygon(QPainter& painter, std::initializer_list<QPointF> corners, const QColor& colour);
void fillDisc(QPainter& painter, QPointF centre, qreal radius, const QColor& colour);
void fillPath(QPainter& painter, const QPainterPath& path, const QColor& colour);

// The area between two circles around one centre.
QPainterPath annulus(QPointF centre, qreal outer, qreal inner);
// The area between two rounded rectangles, the inner one inset by width.
QPainterPath roundedBand(const QRectF& outer, qreal radius, qreal width);
QPainterPath polygonPath(std::initializer_list<QPointF> corners);

// Outlines of the letters of text in DejaVu Sans Bold (condensed if asked), one path per letter,
// set on a baseline at y = 0 from x = 0 with tracking added between letters. Read from the font
// file itself so the outlines never depend on which installed font happens to match.
QList<QPainterPath> boldLetterPaths(const QString& text, qreal pixelSize, bool condensed = false,
                                    qreal tracking = 0);
QPainterPath boldTextPath(const QString& text, qreal pixelSize, bool condensed = false);

// Fills path with fill after stroking it with a rim of the given width, so the rim sits outside.
void fillWithRim(QPainter& painter, const QPainterPath& path, const QColor& fill, const QColor& rim,
                 qreal rimWidth);

} // namespace vardello
