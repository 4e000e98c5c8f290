// The goal thumbnail rendered into images, and its log line.
#include "board/thumbnail.h"

#include "board/renderpuzzle.h"
#include "boardfixtures.h"

#include <regex>

namespace vardello::test {
namespace {

class ThumbnailTest : public BoardTest {
protected:
    static QImage render(const Thumbnail& thumbnail, QSize size) {
        return renderWith(
            size, [&](QPainter& painter, QSizeF box) { thumbnail.paintThumbnail(painter, box); });
    }
    SharedImageMap images = solidImages();
};

TEST_F(ThumbnailTest, DrawsTheGoalWithOutlinesDotsAndABlackBlankCell) {
    // 4x4 at 320 x 320: d = 80, lines 6 wide. A 2-wide merged tile at the top left, a fixed
    // tile at (1, 1).
    auto grid = parse(4, 4, "(h 1 2) 3 4 5 (f 6) 7 8 9 10 11 12 13 14 15 (x 16)");
    const Thumbnail thumbnail(grid, images);
    const QImage image = render(thumbnail, QSize(320, 320));
    const struct {
        const char* name;
        QPointF at;
        QColor colour;
    } cases[] = {
        {"a picture", {200, 40}, keyColour(3)},
        {"the blank's home cell, though its key has a picture", {280, 280}, Qt::black},
        {"no line inside a merged tile", {80, 40}, keyColour(2)},
        {"no line inside a merged tile, left of the seam", {79, 40}, keyColour(1)},
        {"the line between two pieces, left half", {157, 40}, Qt::black},
        {"the line between two pieces, right half", {162, 40}, Qt::black},
        {"left of the line", {156, 40}, keyColour(2)},
        {"right of the line", {163, 40}, keyColour(3)},
        {"the fixed tile's dot, radius 20", {120 + 18, 120}, Qt::black},
        {"beyond the dot", {120 + 22, 120}, keyColour(6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(near(pixelAt(image, c.at.x(), c.at.y()), c.colour));
    }
}

TEST_F(ThumbnailTest, SitsInTheTopLeftCornerOfALargerBox) {
    // 3x2 in a 300 x 300 box: d = 100 and the picture ends at y = 200, not centred.
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    const Thumbnail thumbnail(grid, images);
    const QImage image = render(thumbnail, QSize(300, 300));
    EXPECT_TRUE(near(pixelAt(image, 50, 50), keyColour(1)));
    EXPECT_TRUE(near(pixelAt(image, 150, 150), keyColour(5)));
    EXPECT_TRUE(near(pixelAt(image, 150, 205), untouched));
    EXPECT_TRUE(near(pixelAt(image, 150, 299), untouched));
}

TEST_F(ThumbnailTest, EnlargedPicturesKeepTheirEdgesAndMixOnlyWhereAPixelStraddlesOne) {
    // Three stripes a, b, a enlarged to a cell of 100: each stripe is 33 1/3 pixels wide. A pixel
    // wholly inside a stripe keeps its colour exactly; the pixel that a stripe edge cuts mixes the
    // two colours by the share of it on each side, where sampling the nearest pixel would put a
    // stair step.
    QImage stripes(3, 2, QImage::Format_ARGB32_Premultiplied);
    const QColor a = QColor::fromRgb(250, 200, 20);
    const QColor b = QColor::fromRgb(20, 60, 240);
    for (int y = 0; y < 2; ++y) {
        stripes.setPixelColor(0, y, a);
        stripes.setPixelColor(1, y, b);
        stripes.setPixelColor(2, y, a);
    }
    const auto share = [&](double ofA) {
        return QColor::fromRgbF(static_cast<float>(ofA * a.redF() + (1 - ofA) * b.redF()),
                                static_cast<float>(ofA * a.greenF() + (1 - ofA) * b.greenF()),
                                static_cast<float>(ofA * a.blueF() + (1 - ofA) * b.blueF()));
    };
    auto map = std::make_shared<ImageMap>(*images);
    for (int key = 0; key <= 6; ++key) {
        (*map)[key] = stripes;
    }
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    const Thumbnail thumbnail(grid, map);
    const RenderPuzzle board(std::make_shared<Game>(grid), map);
    const struct {
        const char* name;
        QImage image;
    } renders[] = {
        {"thumbnail", render(thumbnail, QSize(300, 200))},
        {"board",
         renderWith(QSize(300, 200),
                    [&](QPainter& painter, QSizeF size) { board.paintBoard(painter, size); })},
    };
    const struct {
        int x;
        QColor colour;
        int tolerance;
    } cases[] = {
        {20, a, 0}, {32, a, 0}, {33, share(1.0 / 3), 2},
        {34, b, 0}, {65, b, 0}, {66, share(1.0 / 3), 2},
        {67, a, 0}, {80, a, 0},
    };
    for (const auto& r : renders) {
        SCOPED_TRACE(r.name);
        for (const auto& c : cases) {
            // Cell (1, 0), clear of the board's bevel and the goal's outlines.
            EXPECT_TRUE(near(pixelAt(r.image, 100 + c.x, 30), c.colour, c.tolerance))
                << "x " << c.x;
        }
    }
}

TEST_F(ThumbnailTest, LogsEachCreationAndLetsPressesThrough) {
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    ::testing::internal::CaptureStdout();
    const Thumbnail first(grid, images);
    const Thumbnail second(grid, images);
    const std::string log = ::testing::internal::GetCapturedStdout();
    const std::regex line(
        R"(createRenderObject\(\.\) invoked @ \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3,6}\n)");
    EXPECT_EQ(
        std::distance(std::sregex_iterator(log.begin(), log.end(), line), std::sregex_iterator()),
        2)
        << log;
    EXPECT_TRUE(first.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
} // namespace vardello::test
