// Strip-by-strip fills give the pixels of a single fill.
#include "board/stripfill.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace vardello {
namespace {

double area(const QPolygonF& polygon) {
    double twice = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i];
        const QPointF b = polygon[(i + 1) % polygon.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    // The sign depends on the winding direction, so it is dropped.
    return std::abs(twice) / 2;
}

TEST(ClipToRows, CutsAPolygonIntoStripsThatAddUpToIt) {
    // A bevel side, a triangle and a concave arrowhead, cut at rows 10, 20, 30, ...
    const QPolygonF shapes[] = {
        QPolygonF({{0.3, 0.4}, {8.4, 8.5}, {8.4, 153.9}, {0.3, 162.0}}),
        QPolygonF({{5, 3}, {40, 57.5}, {-12, 41}}),
        QPolygonF({{0, 0}, {30, 15}, {0, 30}, {10, 15}}),
    };
    for (const QPolygonF& shape : shapes) {
        SCOPED_TRACE(area(shape));
        double total = 0;
        // The shapes lie between y = 0 and y = 162, so strips from -10 to 170 cover them whole;
        // otherwise the total would fall short.
        for (double top = -10; top < 170; top += 10) {
            const QPolygonF part = clipToRows(shape, top, top + 10);
            // Fewer than three points enclose no area, as in a strip the shape misses.
            if (part.size() < 3) {
                continue;
            }
            const QRectF bounds = part.boundingRect();
            // The sum alone could hide parts that stray outside their rows, so each strip's bounds
            // are checked too, without tolerance.
            EXPECT_GE(bounds.top(), top);
            EXPECT_LE(bounds.bottom(), top + 10);
            total += area(part);
        }
        EXPECT_NEAR(total, area(shape), 1e-9);
    }
    EXPECT_LT(clipToRows(shapes[1], 100, 110).size(), 3) << "nothing of it down there";
}

QImage paint(const std::function<void(QPainter&)>& draw) {
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Off the pixel grid and scaled, as a board cell at an odd size is.
    painter.translate(3.37, 1.81);
    // Scaling after translating keeps the offset in pixels; the unit cell then ends near x = 165
    // and y = 164, inside the image.
    painter.scale(161.7, 161.7);
    draw(painter);
    return image;
}

// Alpha is left out because paint() starts from opaque white. Both images must have the same size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

TEST(FillInStrips, LooksLikeOneFill) {
    // Straight edges come out the same to the last bit or one step of rounding; a stroke's own
    // outline and a flattened curve differ from the engine's by a few steps at most.
    const QColor translucent(0, 0, 0, 166);
    QPainterPath side;
    side.addPolygon(QPolygonF({{0.95, 0}, {1, 0}, {1, 1}, {0.95, 0.95}}));
    side.closeSubpath();
    QPainterPath arrow;
    arrow.addPolygon(QPolygonF({{0.5, 0.06}, {0.375, 0.19}, {0.625, 0.19}}));
    arrow.closeSubpath();
    QPainterPath circle;
    circle.addEllipse(QRectF(0.375, 0.375, 0.25, 0.25));
    QPen outline(Qt::black, 0.03);
    outline.setJoinStyle(Qt::MiterJoin);

    const struct {
        const char* name;
        std::function<void(QPainter&)> direct;
        std::function<void(QPainter&)> strips;
        // The largest allowed difference per colour channel, out of 255. Strips that overlapped
        // would blend the translucent black twice: white drops to about 89 after one pass and 31
        // after two, far beyond these limits.
        int tolerance;
    } cases[] = {
        {"bevel side", [&](QPainter& p) { p.fillPath(side, translucent); },
         [&](QPainter& p) { fillInStrips(p, side, translucent); }, 0},
        {"arrow", [&](QPainter& p) { p.fillPath(arrow, Qt::green); },
         [&](QPainter& p) { fillInStrips(p, arrow, Qt::green); }, 1},
        {"arrow outline", [&](QPainter& p) { p.strokePath(arrow, outline); },
         [&](QPainter& p) { strokeInStrips(p, arrow, outline); }, 3},
        {"marker", [&](QPainter& p) { p.fillPath(circle, translucent); },
         [&](QPainter& p) { fillInStrips(p, circle, translucent); }, 3},
        {"marker ring", [&](QPainter& p) { p.strokePath(circle, outline); },
         [&](QPainter& p) { strokeInStrips(p, circle, outline); }, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(largestDifference(paint(c.direct), paint(c.strips)), c.tolerance);
    }
}

} // namespace
} // namespace vardello
