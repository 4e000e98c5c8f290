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

void paintPractice2x3(QPainter& painter) {
    static constexpr std::array<QRgb, 6> colours = {0xe63946, 0xf4842d, 0xf2b92e,
                                                    0x2fa866, 0x3a7bef, 0x8e5cd9};
    paintPractice(painter, 3, 2, colours);
}

void paintPractice3x4(QPainter& painter) {
    // A rainbow read row by row, so neighbours in the solved picture are neighbouring hues.
    static constexpr std::array<QRgb, 12> colours = {0xe63946, 0xf77f00, 0xf2b92e, 0x8cbf3f,
                                                     0x2a9d4b, 0x16a39a, 0x35b6e8, 0x3a6ee8,
                                                     0x4634c0, 0x9d4edd, 0xd63aaf, 0xf2708f};
    paintPractice(painter, 4, 3, colours);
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

    // Corner arrowheads aim along the diagonals at the target.
    const std::array<std::pair<QPointF, QPointF>, 4> corners = {
        {{{0, 0}, {1, 1}}, {{w, 0}, {-1, 1}}, {{w, w}, {-1, -1}}, {{0, w}, {1, -1}}}};
    for (const auto& [origin, toward] : corners) {
        auto at = [&](qreal x, qreal y) {
            return QPointF(origin.x() + toward.x() * x, origin.y() + toward.y() * y);
        };
        fillPolygon(painter, {at(36, 172), at(172, 36), at(224, 224)}, red);
    }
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

// ---------------------------------------------------------------------------------------------
// Grid quilts: blocks set in sashing with cornerstones where the sashing crosses. Every block
// is drawn inside its own cell, so two cells with one key are equal by construction.

enum class Block { Diamond, Disc, HalfSquare, FourPatch, Cross, Pinwheel, Bars, Frame };

void paintBlock(QPainter& painter, const QRectF& r, Block kind, const QColor& main,
                const QColor& second) {
    const qreal x = r.left(), y = r.top(), s = r.width(), h = s / 2;
    const QPointF m = r.center();
    switch (kind) {
    case Block::Diamond:
        fillRect(painter, r, main);
        fillPolygon(painter,
                    {{m.x(), y + 26}, {x + s - 26, m.y()}, {m.x(), y + s - 26}, {x + 26, m.y()}},
                    second);
        break;
    case Block::Disc:
        fillRect(painter, r, second);
        fillDisc(painter, m, s * 0.38, main);
        break;
    case Block::HalfSquare:
        fillRect(painter, r, second);
        fillPolygon(painter, {{x, y + s}, {x + s, y + s}, {x + s, y}}, main);
        break;
    case Block::FourPatch:
        fillRect(painter, r, second);
        fillRect(painter, QRectF(x, y, h, h), main);
        fillRect(painter, QRectF(x + h, y + h, h, h), main);
        break;
    case Block::Cross:
        fillRect(painter, r, second);
        fillRect(painter, QRectF(x + s / 3, y, s / 3, s), main);
        fillRect(painter, QRectF(x, y + s / 3, s, s / 3), main);
        break;
    case Block::Pinwheel:
        fillRect(painter, r, second);
        fillPolygon(painter, {{x, y}, {x + h, y}, {x + h, y + h}}, main);
        fillPolygon(painter, {{x + s, y}, {x + s, y + h}, {x + h, y + h}}, main);
        fillPolygon(painter, {{x + s, y + s}, {x + h, y + s}, {x + h, y + h}}, main);
        fillPolygon(painter, {{x, y + s}, {x, y + h}, {x + h, y + h}}, main);
        break;
    case Block::Bars:
        fillRect(painter, r, second);
        fillRect(painter, QRectF(x, y, s, s / 3), main);
        fillRect(painter, QRectF(x, y + 2 * s / 3, s, s / 3), main);
        break;
    case Block::Frame:
        fillRect(painter, r, main);
        fillRect(painter, r.adjusted(s * 0.27, s * 0.27, -s * 0.27, -s * 0.27), second);
        break;
    }
}

struct GridBlock {
    Block kind;
    int colour;
};

using GridLayout = std::array<std::array<GridBlock, 5>, 5>;

void paintGrid(QPainter& painter, const GridLayout& layout, std::span<const QRgb> colours,
               const QColor& second, const QColor& sashing, const QColor& cornerstone) {
    constexpr qreal gap = 20; // half the sashing width, so the sashing is even across seams
    const qreal w = 5 * S;
    fillRect(painter, QRectF(0, 0, w, w), sashing);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const GridBlock& block =
                layout[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            paintBlock(painter, cellRect(col, row).adjusted(gap, gap, -gap, -gap), block.kind,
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
// rainbow (the key-7 cells share a diagonal, so they share a colour).
void paintGrid1(QPainter& painter) {
    static constexpr std::array<QRgb, 8> rainbow = {0xe63946, 0xf4842d, 0xf2c12e, 0x5cb85c,
                                                    0x1fa6a0, 0x3a7bd5, 0x8e5cd9, 0xe56b9f};
    using enum Block;
    constexpr Block D = Diamond, C = Disc, T = HalfSquare, F = FourPatch;
    constexpr std::array<std::array<Block, 5>, 5> kinds = {{
        {D, C, F, T, C},
        {T, C, T, D, F},
        {D, F, T, F, C},
        {F, C, D, C, D},
        {T, D, T, C, F},
    }};
    GridLayout layout{};
    for (std::size_t row = 0; row < 5; ++row) {
        for (std::size_t col = 0; col < 5; ++col) {
            const int diagonal = static_cast<int>(col) - static_cast<int>(row);
            layout[row][col] = {kinds[row][col], (diagonal + 8) % 8};
        }
    }
    paintGrid(painter, layout, rainbow, rgb(0xfaf1de), rgb(0x2e2a33), rgb(0xf2c12e));
}

// Grid #2: a medallion quilt on light sashing: warm blocks in the middle 3 × 3, cool blocks
// around them, each colour once in every block kind.
void paintGrid2(QPainter& painter) {
    static constexpr std::array<QRgb, 6> colours = {0x4ea8de, 0x2a9d8f, 0x7cb518,
                                                    0x9d8df1, 0xf26b5b, 0xf6b93b};
    using enum Block;
    constexpr std::array<Block, 4> kinds = {Cross, Pinwheel, Bars, Frame};
    GridLayout layout{};
    // Border cells clockwise from the top-left corner: every cool colour meets every kind once.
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
    for (std::size_t i = 0; i < border.size(); ++i) {
        const auto [row, col] = border[i];
        layout[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = {
            kinds[(i + i / 4) % 4], static_cast<int>(i % 4)};
    }
    constexpr int coral = 4, gold = 5;
    layout[1][1] = {Cross, coral};
    layout[1][3] = {Pinwheel, coral};
    layout[3][1] = {Pinwheel, coral};
    layout[3][3] = {Bars, coral};
    layout[2][2] = {Frame, coral};
    layout[1][2] = {Bars, gold};
    layout[2][1] = {Cross, gold};
    layout[2][3] = {Frame, gold};
    layout[3][2] = {Pinwheel, gold};
    paintGrid(painter, layout, colours, rgb(0x22305a), rgb(0xfbf6ec), rgb(0x22305a));
}

// A design as the game's catalogue has it: its size and goal pattern are those of the solved
// board of the first level that offers it (every level offering a design shows the same goal).
Design fromCatalogue(const std::string& folder, void (*paint)(QPainter&)) {
    const DesignFolders folders = makeDesignFolders();
    const Wireframes wireframes = makeWireframes();
    for (const auto& [level, designs] : wireframes.entries()) {
        for (const auto& [name, factory] : designs.entries()) {
            if (folders.at(name) != folder) {
                continue;
            }
            const std::shared_ptr<Grid> solved = factory();
            const TileKeyMatrix keys = solved->solutionTileKeyMatrix();
            Design design{folder, solved->colCt(), solved->rowCt(), {}, paint};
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
        fromCatalogue("design-practice-2x3", paintPractice2x3),
        fromCatalogue("design-ring-2x3", paintRing2x3),
        fromCatalogue("design-ring-3x4", paintRing3x4),
        fromCatalogue("design-practice-3x4", paintPractice3x4),
        fromCatalogue("design-quilt-4x4", paintStar4x4),
        fromCatalogue("design-bullseye-4x4", paintBullseye4x4),
        fromCatalogue("design-plussign-4x4", paintPlusSign4x4),
        fromCatalogue("design-bullseye-5x5", paintBullseye5x5),
        fromCatalogue("design-grid1-5x5", paintGrid1),
        fromCatalogue("design-grid2-5x5", paintGrid2),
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
