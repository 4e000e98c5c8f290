// Helpers of the board tests: grids with solid-colour pictures, renders into images, presses.
#pragma once

#include "images/imagemap.h"
#include "model/grid.h"
#include "model/notifier.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace vardello::test {

// What a pixel holds where nothing was drawn: no picture uses it.
inline const QColor untouched = QColor::fromRgb(255, 0, 255);

// A distinct, mid-bright colour per tile key, far from black, white and the arrows' green.
inline QColor keyColour(TileKey key) {
    return QColor::fromHsv(static_cast<int>(key % 360 * 47 % 360), 160, 230);
}

// One small solid picture per key 0 .. maxKey.
inline SharedImageMap solidImages(int maxKey = 30) {
    auto map = std::make_shared<ImageMap>();
    for (int key = 0; key <= maxKey; ++key) {
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(keyColour(key));
        (*map)[key] = image;
    }
    return map;
}

inline std::shared_ptr<Grid> parse(int colCt, int rowCt, std::string_view layout) {
    auto grid = Grid::Parse(colCt, rowCt, layout);
    EXPECT_NE(grid, nullptr) << layout;
    return grid;
}

// Paints with any paint function into an image that starts out untouched.
template <typename Paint> QImage renderWith(QSize size, Paint&& paint) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(untouched);
    QPainter painter(&image);
    paint(painter, QSizeF(size));
    return image;
}

// Paints as above into an image of ratio device pixels per logical pixel, as a widget on a
// screen scaled by that ratio would be painted. The image is size × ratio device pixels.
template <typename Paint> QImage renderAtRatio(QSize size, double ratio, Paint&& paint) {
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(untouched);
    QPainter painter(&image);
    paint(painter, QSizeF(size));
    return image;
}

// The colour of a picture under black at the given alpha.
inline QColor darkened(QColor colour, int alpha) {
    const double keep = 1.0 - alpha / 255.0;
    return QColor::fromRgbF(static_cast<float>(colour.redF() * keep),
                            static_cast<float>(colour.greenF() * keep),
                            static_cast<float>(colour.blueF() * keep));
}

// Colours equal within the rounding of blending.
inline ::testing::AssertionResult near(QColor actual, QColor expected, int tolerance = 2) {
    const bool close = std::abs(actual.red() - expected.red()) <= tolerance &&
                       std::abs(actual.green() - expected.green()) <= tolerance &&
                       std::abs(actual.blue() - expected.blue()) <= tolerance;
    if (close) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << actual.name().toStdString() << ", expected "
                                         << expected.name().toStdString();
}

inline QColor pixelAt(const QImage& image, double x, double y) {
    return image.pixelColor(static_cast<int>(x), static_cast<int>(y));
}

// Board tests share the fixtures above; each grid delivers its own notifications.
class BoardTest : public ::testing::Test {};

} // namespace vardello::test
