// The ten tile designs of the game, each painted as one whole solved picture.
#include "designs.h"

#include "shapes.h"

#include "model/catalogue.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>
#include <tuple>

namespace vardello {

namespace {

constexpr qreal S = patchSide;

using Descriptions = std::vector<std::string>;

QRectF cellRect(int col, int row) {
    return QRectF(col * S, row * S, S, S);
}

// ---------------------------------------------------------------------------------------------
// Practice boards: snowball patches (corners clipped by cream triangles, which meet as diamonds
// where four patches touch) carrying big outlined numerals that read even in the goal picture.

void paintNumeral(QPainter& painter, const QRectF& cell, int number) {
    // Two digits in the condensed cut, so they stay nearly as tall as one.
    QPainterPath numeral = boldTextPath(QString::number(number), 200, number > 9);
    const QRectF box = numeral.boundingRect();
    const qreal scale = std::min(1.0, std::min(176 / box.width(), 150 / box.height()));
    QTransform place;
    place.translate(cell.center().x(), cell.center().y());
    place.scale(scale, scale);
    place.translate(-box.center().x(), -box.center().y());
    numeral = place.map(numeral);
    fillWithRim(painter, numeral, rgb(0xffffff), rgb(0x1b1f3b), 10);
}

void paintPractice(QPainter& painter, int cols, int rows, std::span<const QRgb> colours) {
    const QColor cream = rgb(0xfff4dc);
    constexpr qreal cut = 64;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const QRectF c = cellRect(col, row);
            const int key = row * cols + col + 1;
            fillRect(painter, c, rgb(colours[static_cast<std::size_t>(key - 1)]));
            const qreal l = c.left(), t = c.top(), r = c.right(), b = c.bottom();
            fillPolygon(painter, {{l, t}, {l + cut, t}, {l, t + cut}}, cream);
            fillPolygon(painter, {{r, t}, {r, t + cut}, {r - cut, t}}, cream);
            fillPolygon(painter, {{r, b}, {r - cut, b}, {r, b - cut}}, cream);
            fillPolygon(painter, {{l, b}, {l, b - cut}, {l + cut, b}}, cream);
            paintNumeral(painter, c, key);
        }
    }
}

Descriptions describePractice(std::span<const char* const> colourNames) {
    Descriptions descriptions;
    for (std::size_t i = 0; i < colourNames.size(); ++i) {
        descriptions.push_back("white numeral " + std::to_string(i + 1) + " on " + colourNames[i]);
    }
    return descriptions;
}

constexpr std::array<QRgb, 6> practice2x3Colours = {0xe63946, 0xf4842d, 0xf2b92e,
                                                    0x2fa866, 0x3a7bef, 0x8e5cd9};
constexpr std::array<const char*, 6> practice2x3ColourNames = {"red",   "orange", "yellow",
                                                               "green", "blue",   "purple"};

void paintPractice2x3(QPainter& painter) {
    paintPractice(painter, 3, 2, practice2x3Colours);
}

Descriptions describePractice2x3(const Design& /*design*/) {
    return describePractice(practice2x3ColourNames);
}

// A rainbow read row by row, so neighbours in the solved picture are neighbouring hues.
constexpr std::array<QRgb, 12> practice3x4Colours = {0xe63946, 0xf77f00, 0xf2b92e, 0x8cbf3f,
                                                     0x2a9d4b, 0x16a39a, 0x35b6e8, 0x3a6ee8,
                                                     0x4634c0, 0x9d4edd, 0xd63aaf, 0xf2708f};
constexpr std::array<const char*, 12> practice3x4ColourNames = {
    "red",      "orange", "yellow", "yellow-green", "green",   "teal",
    "sky blue", "blue",   "indigo", "purple",       "magenta", "pink"};

void paintPractice3x4(QPainter& painter) {
    paintPractice(painter, 4, 3, practice3x4Colours);
}

Descriptions describePractice3x4(const Design& /*design*/) {
    return describePractice(practice3x4ColourNames);
}

// ---------------------------------------------------------------------------------------------
// 2×3 ring: a sunset ring, amber above the middle seam and red below it, around a cream field
// with a two-tone sun on the seam. The colour change on the seam keeps the top and bottom rows
// apart at a glance.

void paintRing2x3(QPainter& painter) {
    const QColor night = rgb(0x2d3561);
    const QColor amber = rgb(0xf6a04d);
    const QColor red = rgb(0xd9483b);
    const QColor field = rgb(0xfbebc8);
    const QRectF board(0, 0, 3 * S, 2 * S);
    const QRectF upper(0, 0, 3 * S, S);
    const QRectF lower(0, S, 3 * S, S);
    const QRectF outer = board.adjusted(40, 40, -40, -40);
    constexpr qreal radius = 176;
    constexpr qreal band = 96;
    const QPointF sun(1.5 * S, S);

    fillRect(painter, board, night);
    QPainterPath inside;
    inside.addRoundedRect(outer.adjusted(band, band, -band, -band), radius - band, radius - band);
    fillPath(painter, inside, field);
    const QPainterPath ring = roundedBand(outer, radius, band);
    for (const auto& [half, ringColour, sunColour] :
         {std::tuple{upper, amber, red}, std::tuple{lower, red, amber}}) {
        painter.save();
        painter.setClipRect(half);
        fillPath(painter, ring, ringColour);
        fillDisc(painter, sun, 84, sunColour);
        fillDisc(painter, sun, 40, field);
        painter.restore();
    }
}

Descriptions describeRing2x3(const Design& /*design*/) {
    return {"amber ring corner, top-left, on navy",  "amber band over a red half sun",
            "amber ring corner, top-right, on navy", "red ring corner, bottom-left, on navy",
            "red band under an amber half sun",      "red ring corner, bottom-right, on navy"};
}

// ---------------------------------------------------------------------------------------------
// 3×4 ring: a rounded border with mitred corners, each side its own colour, so the four bands
// differ and each corner shows the two colours that meet there; a dark echo of the ring runs
// inside it around a plain centre. All arcs share their centres and stay inside the corner
// cells, so the repeated cells (2, 5, 8) are straight and identical.

void paintRing3x4(QPainter& painter) {
    const qreal w = 4 * S, h = 3 * S;
    const QColor ground = rgb(0x1d4e5f);
    const QColor cream = rgb(0xf4ead5);
    const QColor centre = rgb(0xf7dea6);
    constexpr qreal arcCentre = 240; // from each board edge
    constexpr qreal margin = 32, band = 104, echo = 176, echoWidth = 32;

    auto ring = [&](qreal inset, qreal width) {
        return roundedBand(QRectF(inset, inset, w - 2 * inset, h - 2 * inset), arcCentre - inset,
                           width);
    };
    auto field = [&](qreal inset) {
        QPainterPath path;
        path.addRoundedRect(QRectF(inset, inset, w - 2 * inset, h - 2 * inset), arcCentre - inset,
                            arcCentre - inset);
        return path;
    };

    fillRect(painter, QRectF(0, 0, w, h), ground);
    fillPath(painter, field(margin + band), cream);
    fillPath(painter, ring(echo, echoWidth), ground);
    fillPath(painter, field(echo + echoWidth), centre);

    // Mitres run from each board corner through the centre of its arc.
    const QPointF tl(arcCentre, arcCentre), tr(w - arcCentre, arcCentre),
        br(w - arcCentre, h - arcCentre), bl(arcCentre, h - arcCentre);
    const QPainterPath border = ring(margin, band);
    const std::array sides = {
        std::pair{polygonPath({{0, 0}, {w, 0}, tr, tl}), rgb(0xe9b44c)},
        std::pair{polygonPath({{w, 0}, {w, h}, br, tr}), rgb(0xd1603d)},
        std::pair{polygonPath({{w, h}, {0, h}, bl, br}), rgb(0x7a4e8c)},
        std::pair{polygonPath({{0, h}, {0, 0}, tl, bl}), rgb(0x5f9a6e)},
    };
    for (const auto& [side, colour] : sides) {
        fillPath(painter, border.intersected(side), colour);
    }
}

Descriptions describeRing3x4(const Design& /*design*/) {
    return {"gold and green ring corner, top-left",
            "gold band along the top",
            "gold and rust ring corner, top-right",
            "green band down the left side",
            "plain pale yellow centre",
            "rust band down the right side",
            "green and purple ring corner, bottom-left",
            "purple band along the bottom",
            "purple and rust ring corner, bottom-right"};
}

// ---------------------------------------------------------------------------------------------
// 4×4 quilt: a sawtooth star. Eight star points in orange and red around a four-patch centre of
// economy squares; the corners carry quarter rings.

void paintEconomy(QPainter& painter, const QRectF& c, const QColor& ground, const QColor& diamond) {
    constexpr qreal inset = 36;
    fillRect(painter, c, ground);
    const QPointF m = c.center();
    fillPolygon(painter,
                {{m.x(), c.top() + inset},
                 {c.right() - inset, m.y()},
                 {m.x(), c.bottom() - inset},
                 {c.left() + inset, m.y()}},
                diamond);
}

void paintStar4x4(QPainter& painter) {
    const QColor cream = rgb(0xf6eedc);
    const QColor light = rgb(0xf4a261);
    const QColor dark = rgb(0xa4262c);
    const QColor navy = rgb(0x264653);
    const QColor gold = rgb(0xe9c46a);
    const QColor teal = rgb(0x2a9d8f);
    const qreal w = 4 * S;

    fillRect(painter, QRectF(0, 0, w, w), cream);
    // Sawtooth points: each edge pair of cells is a cream goose aiming at the centre with a
    // star point on either side; the points alternate light and dark going round, which also
    // tells apart the points that share an orientation.
    fillPolygon(painter, {{S, 0}, {S, S}, {2 * S, S}}, light);
    fillPolygon(painter, {{3 * S, 0}, {3 * S, S}, {2 * S, S}}, dark);
    fillPolygon(painter, {{3 * S, S}, {w, S}, {3 * S, 2 * S}}, light);
    fillPolygon(painter, {{3 * S, 3 * S}, {w, 3 * S}, {3 * S, 2 * S}}, dark);
    fillPolygon(painter, {{3 * S, 3 * S}, {3 * S, w}, {2 * S, 3 * S}}, light);
    fillPolygon(painter, {{S, 3 * S}, {S, w}, {2 * S, 3 * S}}, dark);
    fillPolygon(painter, {{0, 3 * S}, {S, 3 * S}, {S, 2 * S}}, light);
    fillPolygon(painter, {{S, S}, {0, S}, {S, 2 * S}}, dark);

    for (int i = 1; i <= 2; ++i) {
        paintEconomy(painter, cellRect(i, i), navy, gold);
        paintEconomy(painter, cellRect(3 - i, i), gold, navy);
    }

    constexpr qreal arc = 176;
    painter.save();
    painter.setClipRect(QRectF(0, 0, w, w));
    for (const QPointF corner : {QPointF(0, 0), QPointF(w, 0), QPointF(0, w), QPointF(w, w)}) {
        fillDisc(painter, corner, arc, teal);
        fillDisc(painter, corner, arc - 72, cream);
    }
    painter.restore();
}

Descriptions describeStar4x4(const Design& /*design*/) {
    return {"teal quarter ring, top-left corner, on cream",
            "light orange triangle, bottom-left, on cream",
            "dark red triangle, bottom-right, on cream",
            "teal quarter ring, top-right corner, on cream",
            "dark red triangle, top-right, on cream",
            "gold diamond on dark navy",
            "dark navy diamond on gold",
            "light orange triangle, top-left, on cream",
            "light orange triangle, bottom-right, on cream",
            "dark red triangle, bottom-left, on cream",
            "teal quarter ring, bottom-left corner, on cream",
            "dark red triangle, top-left, on cream",
            "light orange triangle, top-right, on cream",
            "teal quarter ring, bottom-right corner, on cream"};
}

// ---------------------------------------------------------------------------------------------
// 4×4 bullseye: an archery target on the centre four cells, in a green frame whose bands carry
// triangles pointing at the target and whose corners aim arrowheads at it.

void paintBullseye4x4(QPainter& painter) {
    const QColor green = rgb(0x2f5d46);
    const QColor straw = rgb(0xe8d9a8);
    const QColor cream = rgb(0xf7f1e1);
    const QColor gold = rgb(0xf4c430);
    const QColor red = rgb(0xd7263d);
    const QColor blue = rgb(0x2e86c1);
    const QColor black = rgb(0x222222);
    const qreal w = 4 * S;
    const QPointF centre(2 * S, 2 * S);

    fillRect(painter, QRectF(0, 0, w, w), green);
    fillRect(painter, QRectF(S, S, 2 * S, 2 * S), straw);
    const std::array rings = {std::pair{240.0, cream}, std::pair{192.0, black},
                              std::pair{144.0, blue}, std::pair{96.0, red}, std::pair{48.0, gold}};
    for (const auto& [radius, colour] : rings) {
        fillDisc(painter, centre, radius, colour);
    }

    for (int i = 1; i <= 2; ++i) {
        const qreal x = i * S;
        fillPolygon(painter, {{x + 32, 40}, {x + S - 32, 40}, {x + S / 2, S - 40}}, gold);
        fillPolygon(painter, {{x + 32, w - 40}, {x + S - 32, w - 40}, {x + S / 2, w - S + 40}},
                    gold);
        fillPolygon(painter, {{40, x + 32}, {40, x + S - 32}, {S - 40, x + S / 2}}, cream);
        fillPolygon(painter, {{w - 40, x + 32}, {w - 40, x + S - 32}, {w - S + 40, x + S / 2}},
                    cream);
    }

    // Corner arrowheads aim along the diagonals at the target. Their cream rims keep the
    // direction they point in plain also to eyes that see the red as dark as the green.
    const std::array<std::pair<QPointF, QPointF>, 4> corners = {
        {{{0, 0}, {1, 1}}, {{w, 0}, {-1, 1}}, {{w, w}, {-1, -1}}, {{0, w}, {1, -1}}}};
    for (const auto& [origin, toward] : corners) {
        auto at = [&](qreal x, qreal y) {
            return QPointF(origin.x() + toward.x() * x, origin.y() + toward.y() * y);
        };
        fillWithRim(painter, polygonPath({at(48, 168), at(168, 48), at(212, 212)}), red, cream, 18);
    }
}

Descriptions describeBullseye4x4(const Design& /*design*/) {
    return {"red arrowhead pointing down-right, on dark green",
            "gold triangle pointing down, on dark green",
            "red arrowhead pointing down-left, on dark green",
            "cream triangle pointing right, on dark green",
            "blue, red and gold target, top-left quarter",
            "blue, red and gold target, top-right quarter",
            "cream triangle pointing left, on dark green",
            "blue, red and gold target, bottom-left quarter",
            "blue, red and gold target, bottom-right quarter",
            "red arrowhead pointing up-right, on dark green",
            "gold triangle pointing up, on dark green",
            "red arrowhead pointing up-left, on dark green"};
}

// ---------------------------------------------------------------------------------------------
// 4×4 plus-sign: a two-tone plus over a diagonal cross, red along one diagonal and gold along
// the other. A diagonal stripe looks the same after a half turn, so the red corners (key 1) and
// the gold corners (key 4) repeat exactly as the goal asks.

// Offset of a diagonal band's edges from its centre line, measured along an axis.
constexpr qreal diagonalBand = 88;

// One cell's share of a band along the cell's main diagonal (or, mirrored, its other diagonal).
// Drawn per cell in cell coordinates so that equal cells come out pixel for pixel equal.
void paintDiagonalCell(QPainter& painter, int col, int row, bool antiDiagonal,
                       const QColor& colour) {
    constexpr qreal k = diagonalBand;
    const QRectF c = cellRect(col, row);
    QTransform toCell;
    toCell.translate(c.left(), c.top());
    if (antiDiagonal) {
        toCell.translate(S, 0);
        toCell.scale(-1, 1);
    }
    const QPainterPath band = polygonPath({{0, 0}, {k, 0}, {S, S - k}, {S, S}, {S - k, S}, {0, k}});
    fillPath(painter, toCell.map(band), colour);
}

// The two tips of a band that cut across the corners of the off-diagonal cells where it passes
// from one cell to the next.
void paintDiagonalSpill(QPainter& painter, QPointF corner, bool antiDiagonal,
                        const QColor& colour) {
    constexpr qreal k = diagonalBand;
    const qreal x = corner.x(), y = corner.y();
    if (antiDiagonal) {
        fillPolygon(painter, {{x - k, y}, {x, y}, {x, y - k}}, colour);
        fillPolygon(painter, {{x, y}, {x + k, y}, {x, y + k}}, colour);
    } else {
        fillPolygon(painter, {{x, y}, {x, y - k}, {x + k, y}}, colour);
        fillPolygon(painter, {{x, y}, {x - k, y}, {x, y + k}}, colour);
    }
}

void paintPlusSign4x4(QPainter& painter) {
    const QColor cream = rgb(0xf7f1e3);
    const QColor red = rgb(0xd1495b);
    const QColor gold = rgb(0xedae49);
    const QColor light = rgb(0x4fb0c6);
    const QColor dark = rgb(0x1c5d8c);
    const QColor navy = rgb(0x1d2d50);
    const qreal w = 4 * S;
    constexpr qreal a = 352, b = 672, end = 32;
    const qreal m = 2 * S;

    fillRect(painter, QRectF(0, 0, w, w), cream);
    for (int i = 0; i < 4; ++i) {
        paintDiagonalCell(painter, i, i, false, red);
        paintDiagonalCell(painter, 3 - i, i, true, gold);
    }
    for (int i = 1; i <= 3; ++i) {
        paintDiagonalSpill(painter, QPointF(i * S, i * S), false, red);
        paintDiagonalSpill(painter, QPointF(w - i * S, i * S), true, gold);
    }

    // Each arm is split along its length; the light halves follow each other clockwise.
    fillRect(painter, QRectF(QPointF(a, end), QPointF(m, a)), light);
    fillRect(painter, QRectF(QPointF(m, end), QPointF(b, a)), dark);
    fillRect(painter, QRectF(QPointF(b, a), QPointF(w - end, m)), light);
    fillRect(painter, QRectF(QPointF(b, m), QPointF(w - end, b)), dark);
    fillRect(painter, QRectF(QPointF(m, b), QPointF(b, w - end)), light);
    fillRect(painter, QRectF(QPointF(a, b), QPointF(m, w - end)), dark);
    fillRect(painter, QRectF(QPointF(end, m), QPointF(a, b)), light);
    fillRect(painter, QRectF(QPointF(end, a), QPointF(a, m)), dark);

    fillRect(painter, QRectF(QPointF(a, a), QPointF(b, b)), navy);
    fillDisc(painter, QPointF(m, m), 128, cream);
    fillDisc(painter, QPointF(m, m), 88, red);
    fillDisc(painter, QPointF(m, m), 44, gold);
}

Descriptions describePlusSign4x4(const Design& /*design*/) {
    return {"red band from top-left to bottom-right",
            "light blue bar right, red tip bottom-left",
            "dark blue bar left, gold tip bottom-right",
            "gold band from bottom-left to top-right",
            "dark blue bar below, red tip top-right",
            "navy centre with target, top-left quarter",
            "navy centre with target, top-right quarter",
            "light blue bar below, gold tip top-left",
            "light blue bar above, gold tip bottom-right",
            "navy centre with target, bottom-left quarter",
            "navy centre with target, bottom-right quarter",
            "dark blue bar above, red tip bottom-left",
            "dark blue bar right, gold tip top-left",
            "light blue bar left, red tip top-right"};
}

// ---------------------------------------------------------------------------------------------
// 5×5 bullseye: a sea-coloured target on the inner 3 × 3, framed by flying geese that circle
// it clockwise; the corner cells are half-square triangles pointing at the centre.

void paintGoose(QPainter& painter, const QRectF& c, int quarterTurns, const QColor& colour) {
    QTransform turn;
    turn.translate(c.center().x(), c.center().y());
    turn.rotate(90.0 * quarterTurns);
    turn.translate(-S / 2, -S / 2);
    fillPath(painter, turn.map(polygonPath({{24, 28}, {24, S - 28}, {S - 24, S / 2}})), colour);
}

void paintBullseye5x5(QPainter& painter) {
    const QColor sand = rgb(0xefdcb8);
    const QColor terracotta = rgb(0xc8553d);
    const QColor navy = rgb(0x1b3a4b);
    const QColor foam = rgb(0xcfe8e2);
    const QColor cream = rgb(0xfbf3e4);
    const QColor teal = rgb(0x2a9d8f);
    const QColor coral = rgb(0xf28f3b);
    const qreal w = 5 * S;
    const QPointF centre(w / 2, w / 2);

    fillRect(painter, QRectF(0, 0, w, w), sand);
    fillRect(painter, QRectF(S, S, 3 * S, 3 * S), foam);
    const std::array rings = {std::pair{368.0, navy}, std::pair{312.0, cream},
                              std::pair{256.0, teal}, std::pair{200.0, cream},
                              std::pair{144.0, navy}, std::pair{88.0, coral},
                              std::pair{36.0, cream}};
    for (const auto& [radius, colour] : rings) {
        fillDisc(painter, centre, radius, colour);
    }

    for (int i = 1; i <= 3; ++i) {
        paintGoose(painter, cellRect(i, 0), 0, terracotta);
        paintGoose(painter, cellRect(4, i), 1, terracotta);
        paintGoose(painter, cellRect(i, 4), 2, terracotta);
        paintGoose(painter, cellRect(0, i), 3, terracotta);
    }
    fillPolygon(painter, {{0, 0}, {S, 0}, {0, S}}, navy);
    fillPolygon(painter, {{w, 0}, {w, S}, {w - S, 0}}, navy);
    fillPolygon(painter, {{w, w}, {w - S, w}, {w, w - S}}, navy);
    fillPolygon(painter, {{0, w}, {0, w - S}, {S, w}}, navy);
}

Descriptions describeBullseye5x5(const Design& /*design*/) {
    return {
        "dark navy triangle, top-left, on sand",    "terracotta triangle pointing right, on sand",
        "dark navy triangle, top-right, on sand",   "terracotta triangle pointing up, on sand",
        "navy and teal rings, top-left corner",     "navy and teal rings, top edge",
        "navy and teal rings, top-right corner",    "terracotta triangle pointing down, on sand",
        "navy and teal rings, left edge",           "orange bullseye inside a navy ring",
        "navy and teal rings, right edge",          "navy and teal rings, bottom-left corner",
        "navy and teal rings, bottom edge",         "navy and teal rings, bottom-right corner",
        "dark navy triangle, bottom-left, on sand", "terracotta triangle pointing left, on sand",
        "dark navy triangle, bottom-right, on sand"};
}

// ---------------------------------------------------------------------------------------------
// Grid quilts: blocks set in sashing with cornerstones where the sashing crosses. Every block
// is drawn inside its own cell, so two cells with one key are equal by construction. Blocks of
// one kind are turned or mirrored, and blocks that share a shape get colours that differ in
// lightness, so no two keys are told apart by hue alone.

enum class Block {
    Diamond,        // a cream diamond on the colour
    Disc,           // a colour disc on cream
    HalfSquare,     // colour below the diagonal from lower left to upper right, cream above
    FourPatch,      // colour squares at the upper left and the lower right, cream between
    Fan,            // a colour quarter disc in the upper left corner, on cream
    Cross,          // an upright colour cross on the ground
    Saltire,        // a diagonal colour cross on the ground
    Pinwheel,       // four colour triangles turning round the centre
    Bars,           // two colour bars across, at the top and the bottom
    Frame,          // a colour frame around a square of the ground
    SquareInSquare, // a colour diamond with its corners on the middles of the edges
};

struct GridBlock {
    Block kind;
    int colour;
    // Quarter turns clockwise, and whether the block is mirrored left to right first.
    int turns = 0;
    bool mirrored = false;
};

// Paints block kind in the unit square 0..s, as the base orientation.
void paintBaseBlock(QPainter& painter, qreal s, Block kind, const QColor& main,
                    const QColor& second) {
    const qreal h = s / 2;
    const QRectF r(0, 0, s, s);
    switch (kind) {
    case Block::Diamond:
        fillRect(painter, r, main);
        fillPolygon(painter, {{h, 26}, {s - 26, h}, {h, s - 26}, {26, h}}, second);
        break;
    case Block::Disc:
        fillRect(painter, r, second);
        fillDisc(painter, {h, h}, s * 0.38, main);
        break;
    case Block::HalfSquare:
        fillRect(painter, r, second);
        fillPolygon(painter, {{0, s}, {s, s}, {s, 0}}, main);
        break;
    case Block::FourPatch:
        fillRect(painter, r, second);
        fillRect(painter, QRectF(0, 0, h, h), main);
        fillRect(painter, QRectF(h, h, h, h), main);
        break;
    case Block::Fan:
        fillRect(painter, r, second);
        painter.save();
        painter.setClipRect(r);
        fillDisc(painter, {0, 0}, s * 0.78, main);
        painter.restore();
        break;
    case Block::Cross:
        fillRect(painter, r, second);
        fillRect(painter, QRectF(s / 3, 0, s / 3, s), main);
        fillRect(painter, QRectF(0, s / 3, s, s / 3), main);
        break;
    case Block::Saltire: {
        constexpr qreal k = 0.2; // half the band's width along an edge, as a share of the side
        fillRect(painter, r, second);
        fillPolygon(painter,
                    {{0, 0}, {k * s, 0}, {s, (1 - k) * s}, {s, s}, {(1 - k) * s, s}, {0, k * s}},
                    main);
        fillPolygon(painter,
                    {{s, 0}, {s, k * s}, {k * s, s}, {0, s}, {0, (1 - k) * s}, {(1 - k) * s, 0}},
                    main);
        break;
    }
    case Block::Pinwheel:
        fillRect(painter, r, second);
        fillPolygon(painter, {{0, 0}, {h, 0}, {h, h}}, main);
        fillPolygon(painter, {{s, 0}, {s, h}, {h, h}}, main);
        fillPolygon(painter, {{s, s}, {h, s}, {h, h}}, main);
        fillPolygon(painter, {{0, s}, {0, h}, {h, h}}, main);
        break;
    case Block::Bars:
        fillRect(painter, r, second);
        fillRect(painter, QRectF(0, 0, s, s / 3), main);
        fillRect(painter, QRectF(0, 2 * s / 3, s, s / 3), main);
        break;
    case Block::Frame:
        fillRect(painter, r, main);
        fillRect(painter, r.adjusted(s * 0.27, s * 0.27, -s * 0.27, -s * 0.27), second);
        break;
    case Block::SquareInSquare:
        fillRect(painter, r, second);
        fillPolygon(painter, {{h, 0}, {s, h}, {h, s}, {0, h}}, main);
        break;
    }
}

void paintBlock(QPainter& painter, const QRectF& r, const GridBlock& block, const QColor& main,
                const QColor& second) {
    const qreal s = r.width();
    painter.save();
    painter.translate(r.center());
    painter.rotate(90.0 * block.turns);
    if (block.mirrored) {
        painter.scale(-1, 1);
    }
    painter.translate(-s / 2, -s / 2);
    paintBaseBlock(painter, s, block.kind, main, second);
    painter.restore();
}

using GridLayout = std::array<std::array<GridBlock, 5>, 5>;

// What a block shows, in a few words: colour is the block's colour, ground the other one.
std::string describeBlock(const GridBlock& block, const std::string& colour,
                          const std::string& ground) {
    static constexpr std::array<const char*, 4> turnedCorners = {"bottom-right", "bottom-left",
                                                                 "top-left", "top-right"};
    const auto turns = static_cast<std::size_t>(block.turns % 4);
    switch (block.kind) {
    case Block::Diamond:
        return ground + " diamond on " + colour;
    case Block::Disc:
        return colour + " disc on " + ground;
    case Block::HalfSquare:
        return colour + " triangle, " + turnedCorners[turns] + " half, on " + ground;
    case Block::FourPatch:
        return colour + (turns % 2 == 0 ? " squares top-left and bottom-right"
                                        : " squares top-right and bottom-left");
    case Block::Fan:
        return colour + " quarter circle, " + turnedCorners[(turns + 2) % 4] + " corner";
    case Block::Cross:
        return colour + " cross on " + ground;
    case Block::Saltire:
        return colour + " diagonal cross on " + ground;
    case Block::Pinwheel:
        return colour +
               (block.mirrored ? " pinwheel turning clockwise" : " pinwheel turning anticlockwise");
    case Block::Bars:
        return colour +
               (turns % 2 == 0 ? " stripes top and bottom, " : " stripes left and right, ") +
               ground + " between";
    case Block::Frame:
        return colour + " frame around a " + ground + " square";
    case Block::SquareInSquare:
        return colour + " diamond on " + ground;
    }
    return colour;
}

// The blocks' descriptions by key, as the goal pattern places the keys on the blocks.
Descriptions describeGrid(const Design& design, const GridLayout& layout,
                          std::span<const char* const> colourNames, const std::string& ground) {
    Descriptions descriptions(static_cast<std::size_t>(design.keyCount()));
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const GridBlock& block =
                layout[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            descriptions.at(static_cast<std::size_t>(design.keyAt(col, row) - 1)) =
                describeBlock(block, colourNames[static_cast<std::size_t>(block.colour)], ground);
        }
    }
    return descriptions;
}

void paintGrid(QPainter& painter, const GridLayout& layout, std::span<const QRgb> colours,
               const QColor& second, const QColor& sashing, const QColor& cornerstone) {
    constexpr qreal gap = 20; // half the sashing width, so the sashing is even across seams
    const qreal w = 5 * S;
    fillRect(painter, QRectF(0, 0, w, w), sashing);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const GridBlock& block =
                layout[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            paintBlock(painter, cellRect(col, row).adjusted(gap, gap, -gap, -gap), block,
                       rgb(colours[static_cast<std::size_t>(block.colour)]), second);
        }
    }
    for (int row = 0; row <= 5; ++row) {
        for (int col = 0; col <= 5; ++col) {
            fillRect(painter, QRectF(col * S - gap, row * S - gap, 2 * gap, 2 * gap), cornerstone);
        }
    }
}

// Grid #1: jewel colours on dark sashing, the colour running along the diagonals like a
// rainbow (the key-7 cells share a diagonal, so they share a colour). A sampler of diamonds,
// discs, fans, half-square triangles and four-patches, turned so that two blocks of one shape
// and turn never carry colours that a colour-blind eye would mix up.
constexpr std::array<QRgb, 8> grid1Colours = {0xe63946, 0xf4842d, 0xf2c12e, 0x5cb85c,
                                              0x1fa6a0, 0x3a7bd5, 0x8e5cd9, 0xe56b9f};
constexpr std::array<const char*, 8> grid1ColourNames = {"red",  "orange", "yellow", "green",
                                                         "teal", "blue",   "purple", "pink"};

GridLayout grid1Layout() {
    struct Shape {
        Block kind;
        int turns;
    };
    using enum Block;
    constexpr Shape D{Diamond, 0}, C{Disc, 0}, T0{HalfSquare, 0}, T1{HalfSquare, 1},
        T2{HalfSquare, 2}, T3{HalfSquare, 3}, F0{FourPatch, 0}, F1{FourPatch, 1}, Q0{Fan, 0},
        Q1{Fan, 1}, Q2{Fan, 2}, Q3{Fan, 3};
    constexpr std::array<std::array<Shape, 5>, 5> shapes = {{
        {Q0, T2, F0, Q1, F1},
        {D, T0, F1, Q3, T1},
        {Q0, T3, F0, Q2, T3},
        {C, T1, Q3, T0, C},
        {T2, Q2, Q1, F0, D},
    }};
    GridLayout layout{};
    for (std::size_t row = 0; row < 5; ++row) {
        for (std::size_t col = 0; col < 5; ++col) {
            const int diagonal = static_cast<int>(col) - static_cast<int>(row);
            layout[row][col] = {shapes[row][col].kind, (diagonal + 8) % 8, shapes[row][col].turns};
        }
    }
    return layout;
}

void paintGrid1(QPainter& painter) {
    paintGrid(painter, grid1Layout(), grid1Colours, rgb(0xfaf1de), rgb(0x2e2a33), rgb(0xf2c12e));
}

Descriptions describeGrid1(const Design& design) {
    return describeGrid(design, grid1Layout(), grid1ColourNames, "cream");
}

// Grid #2: a medallion quilt on light sashing: warm blocks in the middle 3 × 3 (coral on the
// corners and in the centre, gold between them), cool blocks around them. Going round the
// border the cool colours take turns; blue and green share four block shapes, teal and lilac
// four others, so the colours that one shape carries always differ in lightness.
constexpr std::array<QRgb, 6> grid2Colours = {0x6cbcec, 0x2a9d8f, 0x9ccc2c,
                                              0x9d8df1, 0xe85d5d, 0xf6b93b};
constexpr std::array<const char*, 6> grid2ColourNames = {"light blue", "teal",  "lime green",
                                                         "lilac",      "coral", "gold"};

GridLayout grid2Layout() {
    constexpr int blue = 0, teal = 1, green = 2, lilac = 3, coral = 4, gold = 5;
    using enum Block;
    constexpr GridBlock cross{Cross, 0}, pinwheel{Pinwheel, 0}, bars{Bars, 0}, frame{Frame, 0};
    constexpr GridBlock saltire{Saltire, 0}, pinwheelMirrored{Pinwheel, 0, 0, true},
        barsUpright{Bars, 0, 1}, squareInSquare{SquareInSquare, 0};
    // Bars and the frame look alike in outline, so no colour takes both.
    constexpr std::array<GridBlock, 4> blueGreen = {cross, pinwheel, bars, barsUpright};
    constexpr std::array<GridBlock, 4> tealLilac = {saltire, pinwheelMirrored, frame,
                                                    squareInSquare};
    GridLayout layout{};
    // Border cells clockwise from the top-left corner, four to a side.
    constexpr std::array<std::pair<int, int>, 16> border = {{{0, 0},
                                                             {0, 1},
                                                             {0, 2},
                                                             {0, 3},
                                                             {0, 4},
                                                             {1, 4},
                                                             {2, 4},
                                                             {3, 4},
                                                             {4, 4},
                                                             {4, 3},
                                                             {4, 2},
                                                             {4, 1},
                                                             {4, 0},
                                                             {3, 0},
                                                             {2, 0},
                                                             {1, 0}}};
    constexpr std::array<int, 4> coolTurn = {blue, teal, green, lilac};
    for (std::size_t i = 0; i < border.size(); ++i) {
        const auto [row, col] = border[i];
        const int colour = coolTurn[i % 4];
        // Blue and green (teal and lilac) on one side take shapes two apart.
        const std::size_t side = i / 4 + (colour == green || colour == lilac ? 2 : 0);
        GridBlock block =
            (colour == blue || colour == green) ? blueGreen[side % 4] : tealLilac[side % 4];
        block.colour = colour;
        layout[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = block;
    }
    const auto with = [](GridBlock block, int colour) {
        block.colour = colour;
        return block;
    };
    layout[1][1] = with(bars, coral);
    layout[1][3] = with(pinwheel, coral);
    layout[3][1] = with(pinwheel, coral);
    layout[3][3] = with(barsUpright, coral);
    layout[2][2] = with(cross, coral);
    layout[1][2] = with(saltire, gold);
    layout[2][1] = with(frame, gold);
    layout[2][3] = with(pinwheelMirrored, gold);
    layout[3][2] = with(squareInSquare, gold);
    return layout;
}

void paintGrid2(QPainter& painter) {
    paintGrid(painter, grid2Layout(), grid2Colours, rgb(0x22305a), rgb(0xfbf6ec), rgb(0x22305a));
}

Descriptions describeGrid2(const Design& design) {
    return describeGrid(design, grid2Layout(), grid2ColourNames, "navy");
}

// A design as the game's catalogue has it: its size and goal pattern are those of the solved
// board of the first level that offers it (every level offering a design shows the same goal).
Design fromCatalogue(const std::string& folder, void (*paint)(QPainter&),
                     std::vector<std::string> (*describe)(const Design&)) {
    const DesignFolders folders = makeDesignFolders();
    const Wireframes wireframes = makeWireframes();
    for (const auto& [level, designs] : wireframes.entries()) {
        for (const auto& [name, factory] : designs.entries()) {
            if (folders.at(name) != folder) {
                continue;
            }
            const std::shared_ptr<Grid> solved = factory();
            const TileKeyMatrix keys = solved->solutionTileKeyMatrix();
            Design design{folder, solved->colCt(), solved->rowCt(), {}, paint, describe};
            for (int row = 0; row < design.rows; ++row) {
                for (int col = 0; col < design.cols; ++col) {
                    design.goal.push_back(static_cast<int>(
                        keys[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]));
                }
            }
            return design;
        }
    }
    throw std::out_of_range("no level offers the design in folder " + folder);
}

} // namespace

const std::vector<Design>& allDesigns() {
    static const std::vector<Design> designs = {
        fromCatalogue("design-practice-2x3", paintPractice2x3, describePractice2x3),
        fromCatalogue("design-ring-2x3", paintRing2x3, describeRing2x3),
        fromCatalogue("design-ring-3x4", paintRing3x4, describeRing3x4),
        fromCatalogue("design-practice-3x4", paintPractice3x4, describePractice3x4),
        fromCatalogue("design-quilt-4x4", paintStar4x4, describeStar4x4),
        fromCatalogue("design-bullseye-4x4", paintBullseye4x4, describeBullseye4x4),
        fromCatalogue("design-plussign-4x4", paintPlusSign4x4, describePlusSign4x4),
        fromCatalogue("design-bullseye-5x5", paintBullseye5x5, describeBullseye5x5),
        fromCatalogue("design-grid1-5x5", paintGrid1, describeGrid1),
        fromCatalogue("design-grid2-5x5", paintGrid2, describeGrid2),
    };
    return designs;
}

const Design& designInFolder(const std::string& folder) {
    for (const Design& design : allDesigns()) {
        if (design.folder == folder) {
            return design;
        }
    }
    throw std::out_of_range("no design in folder " + folder);
}

} // namespace vardello
