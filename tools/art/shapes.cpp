// Flat-colour drawing helpers that every picture of the game is built from.
#include "shapes.h"

#include <QPen>
#include <QRawFont>

#include <stdexcept>

namespace vardello {

// Supplies colours, path builders and fill functions for painting flat shapes. The builders only
// return outlines, so a caller can move, scale or intersect a path before it hands it to a fill
// function. Fills take their colour as an argument and draw no outline, whatever pen and brush the
// painter holds. Text takes the same route: glyph outlines are read from a font file and become
// ordinary paths.
QColor rgb(QRgb value) {
    return QColor::fromRgb(value | 0xff000000u);
}

void fillRect(QPainter& painter, const QRectF& rect, const QColor& colour) {
    painter.fillRect(rect, colour);
}

void fillPolygon(QPainter& painter, std::initializer_list<QPointF> corners, const QColor& colour) {
    fillPath(painter, polygonPath(corners), colour);
}

void fillDisc(QPainter& painter, QPointF centre, qreal radius, const QColor& colour) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    fillPath(painter, path, colour);
}

void fillPath(QPainter& painter, const QPainterPath& path, const QColor& colour) {
    painter.fillPath(path, colour);
}

QPainterPath annulus(QPointF centre, qreal outer, qreal inner) {
    QPainterPath path;
    path.addEllipse(centre, outer, outer);
    path.addEllipse(centre, inner, inner);
    // With the odd-even rule a point in the ring lies inside one circle and is filled, while a
    // point in the hole lies inside two and is not.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

QPainterPath roundedBand(const QRectF& outer, qreal radius, qreal width) {
    QPainterPath path;
    path.addRoundedRect(outer, radius, radius);
    // Taking width off the radius keeps both corner arcs on one centre, so the band is equally
    // wide round the corners. With radius 40 and width 8 the inner radius is 32; keep radius at
    // least as large as width.
    path.addRoundedRect(outer.adjusted(width, width, -width, -width), radius - width,
                        radius - width);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

QPainterPath polygonPath(std::initializer_list<QPointF> corners) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(corners)));
    // Filling closes a shape by itself, but a stroke does not: without this, a rim would lack the
    // edge from the last corner to the first.
    path.closeSubpath();
    return path;
}

QList<QPainterPath> boldLetterPaths(const QString& text, qreal pixelSize, bool condensed,
                                    qreal tracking) {
    const QString file =
        condensed ? QStringLiteral("/usr/share/fonts/truetype/dejavu/"
                                   "DejaVuSansCondensed-Bold.ttf")
                  : QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    const QRawFont font(file, pixelSize, QFont::PreferNoHinting);
    // QRawFont does not throw on a missing or unreadable file, it is just invalid, so the test
    // must come before the font is used.
    if (!font.isValid()) {
        throw std::runtime_error("cannot read font " + file.toStdString() +
                                 " (package fonts-dejavu-core)");
    }
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QList<QPainterPath> letters;
    QPointF pen(0, 0);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Each glyph outline starts at its own origin and is moved to the pen position. With
        // advances of 100 and 90 and a tracking of 10, the letters start at 0, 110 and 210.
        letters.append(font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i] + QPointF(tracking, 0);
    }
    return letters;
}

QPainterPath boldTextPath(const QString& text, qreal pixelSize, bool condensed) {
    QPainterPath path;
    // Uses the default tracking of 0, so letters stand at the font's own advances.
    for (const QPainterPath& letter : boldLetterPaths(text, pixelSize, condensed)) {
        path.addPath(letter);
    }
    return path;
}

void fillWithRim(QPainter& painter, const QPainterPath& path, const QColor& fill, const QColor& rim,
                 qreal rimWidth) {
    painter.save();
    // A stroke is centred on the outline, so half its width falls inside the shape. The pen is
    // therefore twice as wide: a rim of 9 needs a pen of 18. Round joins keep sharp corners from
    // growing spikes.
    painter.setPen(QPen(rim, 2 * rimWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
    // Must follow the stroke, because it covers the inner half and leaves only the outer rim in
    // view.
    painter.fillPath(path, fill);
}

} // namespace vardello
