// Tile pictures at device pixel ratios other than 1: scaled once per cell size and ratio, cells
// meeting on whole device pixels, and cells as smooth as the picture drawn directly at their size.
#include "board/boardgeometry.h"
#include "board/devicepixels.h"
#include "board/renderpuzzle.h"
#include "board/thumbnail.h"
#include "boardfixtures.h"

#include <QBuffer>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace vardello::test {
namespace {

// A picture with the edges that show stair steps when scaled without a filter: a dark disc and
// a diagonal band on a light ground, drawn for a square of the given side.
void paintRoundPicture(QPainter& painter, double side) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRectF(0, 0, side, side), QColor(240, 230, 200));
    QPainterPath band;
    band.moveTo(0, 0.55 * side);
    band.lineTo(0.45 * side, 0);
    band.lineTo(0.6 * side, 0);
    band.lineTo(0, 0.7 * side);
    band.closeSubpath();
    painter.fillPath(band, QColor(200, 40, 60));
    QPainterPath disc;
    disc.addEllipse(QPointF(0.6 * side, 0.6 * side), 0.25 * side, 0.25 * side);
    painter.fillPath(disc, QColor(30, 40, 120));
}

QImage roundPicture(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    paintRoundPicture(painter, side);
    return image;
}

// Peak signal-to-noise ratio of a region of two images, in dB; higher is closer.
double psnr(const QImage& a, const QImage& b, const QRect& region) {
    double squares = 0;
    int samples = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                squares += d * d;
                ++samples;
            }
        }
    }
    const double mse = squares / samples;
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A device image in device pixels, whatever ratio it was painted at.
QColor devicePixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

class DevicePixelsTest : public BoardTest {};

TEST_F(DevicePixelsTest, PicturesAreScaledOncePerCellSizeAndRatio) {
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    auto images = solidImages();
    RenderPuzzle board(std::make_shared<Game>(grid), images);
    const Thumbnail goal(grid, images);
    const auto paintBoard = [&](QSize size, double ratio) {
        renderAtRatio(size, ratio, [&](QPainter& p, QSizeF box) { board.paintBoard(p, box); });
    };
    const ScaledPictures& scaled = board.scaledPictures();

    paintBoard({300, 200}, 1.0); // c = 100: six pictures of 100 × 100, the final tile's included
    EXPECT_EQ(scaled.scaledSoFar(), 6);
    EXPECT_EQ(scaled.byteCount(), 6u * 100 * 100 * 4);
    paintBoard({300, 200}, 1.0);
    board.ShiftDirection(Direction::Right);
    board.moveDriver().setElapsed(50); // a piece between two cells
    paintBoard({300, 200}, 1.0);
    EXPECT_EQ(scaled.scaledSoFar(), 6) << "same size and ratio: the pictures are reused";
    // One bevel frame for the unit tiles: strips 6 deep (5 pixels and the soft inner edge).
    EXPECT_EQ(board.scaledBevels().byteCount(), 4u * 100 * 6 * 4 - 4u * 6 * 6 * 4);

    paintBoard({300, 200}, 2.0);
    EXPECT_EQ(scaled.scaledSoFar(), 11) << "another ratio: scaled again (the blank shows none)";
    EXPECT_EQ(scaled.count(), 5u);
    EXPECT_EQ(scaled.byteCount(), 5u * 200 * 200 * 4);
    EXPECT_EQ(board.scaledBevels().byteCount(), 4u * 200 * 11 * 4 - 4u * 11 * 11 * 4);

    paintBoard({330, 300}, 2.0); // c = 110, board centred in a taller box
    EXPECT_EQ(scaled.scaledSoFar(), 16) << "another cell size: scaled again";
    EXPECT_EQ(scaled.byteCount(), 5u * 220 * 220 * 4);

    renderAtRatio({300, 200}, 1.5, [&](QPainter& p, QSizeF box) { goal.paintThumbnail(p, box); });
    renderAtRatio({300, 200}, 1.5, [&](QPainter& p, QSizeF box) { goal.paintThumbnail(p, box); });
    EXPECT_EQ(goal.scaledPictures().scaledSoFar(), 5) << "the goal leaves its blank cell black";
    EXPECT_EQ(goal.scaledPictures().byteCount(), 5u * 150 * 150 * 4);
}

TEST_F(DevicePixelsTest, TilesMeetOnWholeDevicePixelsWithoutASeamOrAGap) {
    // c = 101 logical pixels, 126.25 or 151.5 device pixels: the cell edges fall between device
    // pixels unless they are placed on them. A 3-wide merged tile on top, a 2-high one at the
    // left, unit tiles 5 and 6 side by side.
    auto grid = parse(3, 3, "(h 1 2 3) (v 4 7) 5 6 8 (x 9)");
    const RenderPuzzle board(std::make_shared<Game>(grid), solidImages());
    for (double ratio : {1.25, 1.5}) {
        SCOPED_TRACE(ratio);
        const QImage image = renderAtRatio(
            {303, 303}, ratio, [&](QPainter& p, QSizeF box) { board.paintBoard(p, box); });
        const auto edge = [&](int i) {
            return static_cast<int>(std::floor(i * 101 * ratio + 0.5));
        };
        const int bevel = static_cast<int>(std::ceil(bevelWidthPerCell * 101 * ratio)) + 1;

        // Across the merged tile's middle: its own pictures only, changing exactly at the edges.
        const int middleRow = edge(1) / 2;
        for (int x = bevel; x < edge(3) - bevel; ++x) {
            const int cell = x < edge(1) ? 0 : x < edge(2) ? 1 : 2;
            ASSERT_TRUE(near(devicePixel(image, x, middleRow), keyColour(1 + cell), 0))
                << "x " << x;
        }
        // Down the vertical merged tile's middle: picture 4, then picture 7 from the edge on.
        const int middleColumn = edge(1) / 2;
        for (int y = edge(1) + bevel; y < edge(3) - bevel; ++y) {
            ASSERT_TRUE(
                near(devicePixel(image, middleColumn, y), keyColour(y < edge(2) ? 4 : 7), 0))
                << "y " << y;
        }
        // Between two pieces the bevels meet: the last pixel of tile 5 is under its right side,
        // the first of tile 6 under its left side, both whole, with nothing black between.
        const int row = (edge(1) + edge(2)) / 2;
        EXPECT_TRUE(near(devicePixel(image, edge(2) - 1, row), darkened(keyColour(5), 166)));
        EXPECT_TRUE(near(devicePixel(image, edge(2), row), darkened(keyColour(6), 38)));
        // And between rows: tile 2's bottom side, then tile 5's top side.
        const int column = (edge(1) + edge(2)) / 2;
        EXPECT_TRUE(near(devicePixel(image, column, edge(1) - 1), darkened(keyColour(2), 217)));
        EXPECT_TRUE(near(devicePixel(image, column, edge(1)), darkened(keyColour(5), 89)));
    }
}

TEST_F(DevicePixelsTest, ACellIsAsSmoothAsThePictureDrawnAtItsSize) {
    // Every tile shows the same 256-pixel picture; the top-left cell's inside (clear of bevels,
    // outlines and arrows) is compared with the picture drawn directly at the cell's device size.
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    auto images = std::make_shared<ImageMap>();
    for (int key = 1; key <= 6; ++key) {
        (*images)[key] = roundPicture(256);
    }
    const RenderPuzzle board(std::make_shared<Game>(grid), images);
    const Thumbnail goal(grid, images);
    using Paint = std::function<void(QPainter&, QSizeF)>;
    const struct {
        const char* name;
        Paint paint;
    } views[] = {
        {"board", [&](QPainter& p, QSizeF box) { board.paintBoard(p, box); }},
        {"goal", [&](QPainter& p, QSizeF box) { goal.paintThumbnail(p, box); }},
    };
    for (const auto& view : views) {
        for (double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            SCOPED_TRACE(std::string(view.name) + " at " + std::to_string(ratio));
            const QImage image = renderAtRatio({300, 200}, ratio, view.paint);
            const int side = static_cast<int>(std::floor(100 * ratio + 0.5));
            QImage reference(side, side, QImage::Format_RGB32);
            {
                QPainter painter(&reference);
                paintRoundPicture(painter, 100 * ratio);
            }
            const int margin = static_cast<int>(std::ceil(0.08 * 100 * ratio));
            const QRect inside(margin, margin, side - 2 * margin, side - 2 * margin);
            // Sampling without a filter gives 33 to 34.5 dB here at every ratio; scaling with a
            // filter gives 37.5 (enlarged three times) to 47.
            EXPECT_GT(psnr(image, reference, inside), 36.0);
        }
    }
}

TEST_F(DevicePixelsTest, PicturesThatLetTheirPixelsGoDrawTheSameAndDecodeOnlyForANewScale) {
    // The same pictures, once held as pixels only and once with their PNG bytes and let go after
    // every paint, as the game does once a new game's first frame is painted.
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    auto kept = std::make_shared<ImageMap>();
    auto letGo = std::make_shared<ImageMap>();
    for (int key = 1; key <= 6; ++key) {
        const QImage picture = roundPicture(256 + key);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
        (*kept)[key] = picture;
        (*letGo)[key] = TilePicture(QImage::fromData(png, "PNG"), png);
    }
    const RenderPuzzle reference(std::make_shared<Game>(grid), kept);
    const RenderPuzzle board(std::make_shared<Game>(grid), letGo);
    const auto letAllGo = [&] {
        for (const auto& entry : *letGo) {
            entry.second.letGo();
            ASSERT_FALSE(entry.second.holdsPixels());
        }
    };
    const struct {
        QSize size;
        double ratio;
    } scales[] = {{{300, 200}, 1.0}, {{301, 203}, 1.25}, {{330, 300}, 2.0}, {{301, 203}, 1.0}};
    for (const auto& scale : scales) {
        SCOPED_TRACE(std::to_string(scale.size.width()) + " at " + std::to_string(scale.ratio));
        const auto paint = [&](const RenderPuzzle& view) {
            return renderAtRatio(scale.size, scale.ratio,
                                 [&](QPainter& p, QSizeF box) { view.paintBoard(p, box); });
        };
        const QImage expected = paint(reference);
        letAllGo();
        EXPECT_EQ(paint(board), expected) << "a new scale: decoded again";
        for (const auto& entry : *letGo) {
            EXPECT_TRUE(entry.second.holdsPixels()) << "held again for the next scale";
        }
        const int scaled = board.scaledPictures().scaledSoFar();
        letAllGo();
        EXPECT_EQ(paint(board), expected) << "the same scale: the copies drawn as they are";
        EXPECT_EQ(board.scaledPictures().scaledSoFar(), scaled);
        for (const auto& entry : *letGo) {
            EXPECT_FALSE(entry.second.holdsPixels()) << "nothing decoded for copies already made";
        }
    }
}

TEST_F(DevicePixelsTest, ATurnedPainterStillPutsEachPictureInItsCell) {
    // Turned a quarter clockwise there are no device rows and columns to meet: the pictures are
    // scaled as they are drawn, each into its own cell. Logical (x, y) lands on (200 - y, x).
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    const RenderPuzzle board(std::make_shared<Game>(grid), solidImages());
    QImage image(200, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(untouched);
    {
        QPainter painter(&image);
        painter.translate(200, 0);
        painter.rotate(90);
        board.paintBoard(painter, QSizeF(300, 200));
    }
    EXPECT_TRUE(near(pixelAt(image, 150, 50), keyColour(1)));
    EXPECT_TRUE(near(pixelAt(image, 150, 250), keyColour(3)));
    EXPECT_TRUE(near(pixelAt(image, 50, 150), keyColour(5)));
    EXPECT_TRUE(near(pixelAt(image, 50, 250), keyColour(6))) << "the final tile";
    EXPECT_TRUE(near(pixelAt(image, 197, 50), darkened(keyColour(1), 89))) << "top bevel";
}

} // namespace
} // namespace vardello::test
