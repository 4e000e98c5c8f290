// A design as one whole picture, and its cutting into tile pictures, one per tile key.
#include "quilt.h"

#include "shapes.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace vardello {

namespace {

// Side of one cell in the goal picture, the smallest size at which a player compares tiles.
constexpr int thumbnailCell = 40;
// Share of thumbnail pixels that must visibly differ between two keys; below it two keys read
// as the same tile at a glance.
constexpr double minVisibleDifference = 0.10;
// Per-channel difference that an eye notices on a small flat patch.
constexpr int visibleChannelStep = 48;

// Returns the share of pixels, from 0 to 1, whose colours differ noticeably. Both images must have
// the same, non-zero size: the loops and the divisor use the size of a alone. For two 40 × 40
// thumbnails the divisor is 1600, so the 0.10 limit means 160 pixels.
double visibleDifference(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // The largest single channel difference counts, not the sum: a shift of 20 in all
            // three channels stays at 20 and is ignored, while 48 in blue alone is enough.
            const int step = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            if (step >= visibleChannelStep) {
                ++differing;
            }
        }
    }
    return differing / static_cast<double>(a.width() * a.height());
}

std::runtime_error designError(const Design& design, const std::string& what) {
    return std::runtime_error(design.folder + ": " + what);
}

} // namespace

int Design::keyAt(int col, int row) const {
    // Row-major index: with six columns, column 2 of row 1 is entry 8. at() rejects an index
    // outside goal, but a column that is too large lands in a later row unnoticed.
    return goal.at(static_cast<std::size_t>(row * cols + col));
}

int Design::keyCount() const {
    // The highest key stands for the number of keys, which holds only if the keys run from 1
    // without gaps; cutPatches checks that. goal must not be empty, since the result of
    // max_element is dereferenced.
    return *std::max_element(goal.begin(), goal.end());
}

QImage drawWhole(const Design& design) {
    QImage whole(design.cols * patchSize, design.rows * patchSize, QImage::Format_RGB32);
    // The format has no transparency, so whatever paint leaves uncovered shows as black.
    whole.fill(Qt::black);
    QPainter painter(&whole);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    design.paint(painter);
    painter.end();
    return whole;
}

QImage drawWhole(const Design& design, double cellPixels) {
    // The small tolerance keeps rounding noise from adding a pixel: 100.2 becomes 101, but a
    // product that comes out a hair above 100 stays 100.
    const auto pixels = [](double length) { return static_cast<int>(std::ceil(length - 1e-9)); };
    QImage whole(pixels(design.cols * cellPixels), pixels(design.rows * cellPixels),
                 QImage::Format_RGB32);
    whole.fill(Qt::black);
    QPainter painter(&whole);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // paint keeps working in units of 256 a cell; at 64 pixels a cell the factor is 0.25, and
    // shapes are rasterised at that size instead of being resampled.
    painter.scale(cellPixels / patchSide, cellPixels / patchSide);
    design.paint(painter);
    painter.end();
    return whole;
}

QImage drawCell(const Design& design, int col, int row, QSize size) {
    QImage cell(size, QImage::Format_RGB32);
    cell.fill(Qt::black);
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(size.width() / patchSide, size.height() / patchSide);
    // Called after scale, so the shift is in design units: column 2, row 1 moves the picture by
    // -512 and -256, which puts that cell's corner at the origin. The image edges cut off the
    // neighbouring cells.
    painter.translate(-col * patchSide, -row * patchSide);
    design.paint(painter);
    painter.end();
    return cell;
}

std::vector<QImage> cutPatches(const Design& design, const QImage& whole) {
    // Checked first because keyAt below indexes goal by column and row.
    if (static_cast<int>(design.goal.size()) != design.cols * design.rows) {
        throw designError(design, "goal pattern does not fill the board");
    }
    const int keyCount = design.keyCount();
    std::vector<QImage> patches(static_cast<std::size_t>(keyCount));
    for (int row = 0; row < design.rows; ++row) {
        for (int col = 0; col < design.cols; ++col) {
            const int key = design.keyAt(col, row);
            // Assumes whole has patchSize pixels a cell, as the drawWhole overload without a cell
            // size produces.
            const QImage cell = whole.copy(col * patchSize, row * patchSize, patchSize, patchSize);
            // A key of 0 or less turns into a huge unsigned index here, which at() answers with
            // std::out_of_range.
            QImage& patch = patches.at(static_cast<std::size_t>(key - 1));
            // A null image marks a key not met yet. Its first cell becomes the reference, and
            // later cells must equal it pixel for pixel, antialiased edges included.
            if (patch.isNull()) {
                patch = cell;
            } else if (patch != cell) {
                throw designError(design, "the cells of key " + std::to_string(key) +
                                              " do not match (row " + std::to_string(row) +
                                              ", column " + std::to_string(col) + ")");
            }
        }
    }
    std::vector<QImage> small;
    for (std::size_t i = 0; i < patches.size(); ++i) {
        // Catches gaps in the numbering: a goal with keys 1 and 3 but no 2 gives three slots, and
        // the second is still null.
        if (patches[i].isNull()) {
            throw designError(design, "key " + std::to_string(i + 1) + " is missing");
        }
        small.push_back(scaledBlocky(patches[i], thumbnailCell, thumbnailCell));
    }
    for (std::size_t i = 0; i < patches.size(); ++i) {
        for (std::size_t j = i + 1; j < patches.size(); ++j) {
            const std::string pair = std::to_string(i + 1) + " and " + std::to_string(j + 1);
            // Tested at full size before the thumbnails, so exact duplicates get their own
            // message; they would also fail the next test with a difference of 0.
            if (patches[i] == patches[j]) {
                throw designError(design, "keys " + pair + " are the same picture");
            }
            if (visibleDifference(small[i], small[j]) < minVisibleDifference) {
                throw designError(design, "keys " + pair + " look alike in the goal picture");
            }
        }
    }
    return patches;
}

QByteArray patchDescriptions(const Design& design) {
    // A few words, so a screen reader names the patch in the time a glance takes.
    constexpr qsizetype fewestWords = 2, mostWords = 8;
    const std::vector<std::string> descriptions = design.describe(design);
    // With the counts equal, entry i belongs to key i + 1, which the numbering of the lines below
    // relies on.
    if (static_cast<int>(descriptions.size()) != design.keyCount()) {
        throw designError(design, "describes " + std::to_string(descriptions.size()) +
                                      " patches, not " + std::to_string(design.keyCount()));
    }
    QByteArray text;
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        const QString description = QString::fromStdString(descriptions[i]);
        const qsizetype words = description.split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
        // Tab and newline separate the fields and lines of the file, so neither may occur inside a
        // description. Runs of spaces do not add words; "dark red triangle pointing up" counts as
        // five, and a lone "red" is refused.
        if (words < fewestWords || words > mostWords || description.contains(QLatin1Char('\t')) ||
            description.contains(QLatin1Char('\n'))) {
            throw designError(design, "key " + std::to_string(i + 1) + " is described as \"" +
                                          descriptions[i] + "\"");
        }
        text +=
            QByteArray::number(static_cast<qulonglong>(i + 1)) + '\t' + description.toUtf8() + '\n';
    }
    return text;
}

QImage scaledBlocky(const QImage& image, int width, int height) {
    // Takes existing pixels without blending, so no new colours appear; the result has exactly the
    // given size even if that distorts the picture.
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void writePng(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path, "png");
    // Lowest quality number means strongest compression for PNG; the pixels stay exact.
    writer.setQuality(0);
    if (!writer.write(image)) {
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 writer.errorString().toStdString());
    }
}

} // namespace vardello
