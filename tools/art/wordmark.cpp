// The title picture and the application icon.
#include "wordmark.h"

#include "canvas.h"
#include "shapes.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <tuple>

namespace vardello {

namespace {

const QColor ink = rgb(0x1d2440);

// The two colours of one letter, as 0xRRGGBB values that rgb() turns into colours when painting.
struct TwoTone {
    QRgb light;
    QRgb dark;
};

} // namespace

// Fits the lettering into the picture, lays down shadow and rim for the whole word, then colours
// the letters one at a time on top. The background stays transparent.
QImage drawTitle() {
    constexpr int width = 1024, height = 256;
    constexpr qreal rim = 9, shadow = 10, margin = 14;
    // One hue per letter, each split into a light and a dark half-square triangle.
    static constexpr std::array<TwoTone, 8> letters = {{{0xf26b5b, 0xc8323f},
                                                        {0xf6b04d, 0xe07b22},
                                                        {0xf7d154, 0xe0a91f},
                                                        {0x7cc46b, 0x2f9a55},
                                                        {0x4fc3c0, 0x16857f},
                                                        {0x6aa6f0, 0x2e63c4},
                                                        {0xa98ae6, 0x7046b8},
                                                        {0xf291b6, 0xd2517f}}};

    // One path per letter, and each letter takes the tone at its own index. A text with more than
    // eight letters would make letters.at throw.
    QList<QPainterPath> glyphs = boldLetterPaths(QStringLiteral("Vardello"), 200, true, 10);
    QPainterPath whole;
    for (const QPainterPath& glyph : glyphs) {
        whole.addPath(glyph);
    }
    const QRectF box = whole.boundingRect();
    // Space left for the bare outlines after margins, rim on both sides and shadow on one: 1024 -
    // 28 - 18 - 10 = 968 wide, and by the same sum 200 high. The smaller ratio is used so that
    // both directions fit.
    const qreal room = width - 2 * margin - 2 * rim - shadow;
    const qreal scale =
        std::min(room / box.width(), (height - 2 * margin - 2 * rim - shadow) / box.height());
    QTransform place;
    // The steps apply to a point in reverse order: the box centre goes to the origin, is scaled,
    // then lands at (507, 123). That is half the shadow offset up and left of the middle, so word
    // and shadow together are centred.
    place.translate((width - shadow) / 2.0, (height - shadow) / 2.0);
    place.scale(scale, scale);
    place.translate(-box.center().x(), -box.center().y());
    whole = place.map(whole);

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Shadow first, then the rim of all letters, before any letter is coloured; a rim drawn letter
    // by letter could cover the edge of its neighbour.
    fillWithRim(painter, whole.translated(shadow, shadow), ink, ink, rim);
    fillWithRim(painter, whole, ink, ink, rim);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Must use the same transform as the whole word, or the coloured letters would not line up
        // with their rims.
        const QPainterPath glyph = place.map(glyphs[i]);
        const QRectF b = glyph.boundingRect();
        const TwoTone& tone = letters.at(static_cast<std::size_t>(i));
        // The dark tone covers the full letter first and the light one goes over its upper left
        // half, split from the top right to the bottom left corner of the letter's box. No ink can
        // show through along the diagonal.
        fillPath(painter, glyph, rgb(tone.dark));
        fillPath(painter,
                 glyph.intersected(polygonPath({b.topLeft(), b.topRight(), b.bottomLeft()})),
                 rgb(tone.light));
    }
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

namespace {

// The icon's drawing, once for pixels and once for the SVG document.
void paintIcon(Canvas& canvas) {
    constexpr qreal side = iconSize, margin = 8, gap = 8, radius = 40;
    // Three cells, four gaps and two margins add up to the full side; the outer two gaps lie
    // between the frame's edge and the cells.
    const qreal cell = (side - 2 * margin - 4 * gap) / 3;
    const QColor cream = rgb(0xf6eedc);
    const QColor light = rgb(0xf4a261);
    const QColor dark = rgb(0xa4262c);
    const QColor navy = rgb(0x264653);
    const QColor gold = rgb(0xe9c46a);
    const QColor teal = rgb(0x2a9d8f);
    const QColor blank = rgb(0x111827);

    QPainterPath frame;
    frame.addRoundedRect(QRectF(margin, margin, side - 2 * margin, side - 2 * margin), radius,
                         radius);
    canvas.fillPath(frame, navy);

    // The cells sit in a rounded window, so the outer cell corners follow the frame's curve.
    QPainterPath window;
    // Inset by the gap of 8 with the radius reduced by the same 8, from 40 to 32, so both curves
    // share their centres and the navy border keeps an even width round the corners.
    window.addRoundedRect(
        QRectF(margin + gap, margin + gap, side - 2 * (margin + gap), side - 2 * (margin + gap)),
        radius - gap, radius - gap);
    canvas.clipTo(window);

    auto cellAt = [&](int col, int row) {
        return QRectF(margin + gap + col * (cell + gap), margin + gap + row * (cell + gap), cell,
                      cell);
    };
    // A small star: quarter-square star points around an economy square, corners with arcs.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Fills the cells but not the gaps, where the navy frame stays visible as grid lines.
            canvas.fillRect(cellAt(col, row), cream);
        }
    }
    const QRectF top = cellAt(1, 0), right = cellAt(2, 1), bottom = cellAt(1, 2),
                 left = cellAt(0, 1), middle = cellAt(1, 1);
    // Each of the four star points has its base on the edge facing the middle cell and its tip at
    // the midpoint of the outer edge; light is used above and below, dark at the sides.
    canvas.fillPath(
        polygonPath({top.bottomLeft(), top.bottomRight(), {top.center().x(), top.top()}}), light);
    canvas.fillPath(
        polygonPath({right.topLeft(), right.bottomLeft(), {right.right(), right.center().y()}}),
        dark);
    canvas.fillPath(
        polygonPath({bottom.topLeft(), bottom.topRight(), {bottom.center().x(), bottom.bottom()}}),
        light);
    canvas.fillPath(
        polygonPath({left.topRight(), left.bottomRight(), {left.left(), left.center().y()}}), dark);
    canvas.fillRect(middle, gold);
    const QPointF m = middle.center();
    // Half the diamond's diagonal, ending 12 units short of the cell's edges so that gold
    // surrounds it.
    const qreal d = cell / 2 - 12;
    canvas.fillPath(
        polygonPath(
            {{m.x(), m.y() - d}, {m.x() + d, m.y()}, {m.x(), m.y() + d}, {m.x() - d, m.y()}}),
        navy);
    // Each arc is clipped to its own cell alone.
    for (const auto& [col, row, corner] :
         {std::tuple{0, 0, 0}, std::tuple{2, 0, 1}, std::tuple{0, 2, 3}}) {
        const QRectF c = cellAt(col, row);
        // Clockwise from the top left, matching the corner numbers in the loop's list: 0, 1 and 3
        // pick the corner of each cell that points away from the middle. The bottom right cell has
        // no arc because it is the blank.
        const std::array<QPointF, 4> corners = {c.topLeft(), c.topRight(), c.bottomRight(),
                                                c.bottomLeft()};
        // The annulus is a full ring around the corner, and the clip keeps the quarter inside the
        // cell. After the loop the clip is still on the bottom left cell, so the window has to be
        // set again before the blank is painted.
        canvas.clipToRect(c);
        canvas.fillPath(
            annulus(corners.at(static_cast<std::size_t>(corner)), cell * 0.7, cell * 0.7 - 22),
            teal);
    }
    // The blank: where the last tile slides home.
    canvas.clipTo(window);
    canvas.fillRect(cellAt(2, 2), blank);
}

} // namespace

QImage drawIcon(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // paintIcon works in iconSize units whatever the output size, so the scale goes on the painter
    // before the canvas is used.
    painter.scale(qreal(side) / iconSize, qreal(side) / iconSize);
    painter.setPen(Qt::NoPen);
    PainterCanvas canvas(painter);
    paintIcon(canvas);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray drawIconSvg() {
    SvgCanvas canvas(iconSize, iconSize);
    // Runs the same drawing steps as the pixel icon, so a change in paintIcon reaches both; the
    // document is read after the last shape is added.
    paintIcon(canvas);
    return canvas.document();
}

} // namespace vardello
