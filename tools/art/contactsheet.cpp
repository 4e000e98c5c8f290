// Contact sheets: the written tile pictures laid out as the game shows them, for review by eye.
#include "contactsheet.h"

#include "designs.h"
#include "quilt.h"
#include "shapes.h"

#include <QDir>
#include <QPainter>

#include <stdexcept>

namespace vardello {

namespace {

const QColor paper = rgb(0xb2ebf2);
const QColor band = rgb(0xfff3b0);
// Serves both as the gap between pictures and margin of a sheet, and as the border of the title
// band, in pixels.
constexpr int spacing = 16;

QImage readPicture(const QString& path) {
    QImage image(path);
    // QImage reports a missing or undecodable file only by being null, so it is turned into an
    // exception before an empty picture can reach a sheet.
    if (image.isNull()) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return image;
}

std::vector<QImage> readPatches(const QString& assetsDir, const Design& design) {
    std::vector<QImage> patches;
    // Keys count from 1 and are read in order, so the patch for key k ends up at index k - 1;
    // assemble depends on this.
    for (int key = 1; key <= design.keyCount(); ++key) {
        patches.push_back(readPicture(QStringLiteral("%1/images/%2/%3.png")
                                          .arg(assetsDir, QString::fromStdString(design.folder))
                                          .arg(key)));
    }
    return patches;
}

// The solved board at cell pixels per cell; with blankBlack the blank's home is black, as in
// the goal picture, otherwise its own patch is grown in as on a solved board.
QImage assemble(const Design& design, const std::vector<QImage>& patches, int cell,
                bool blankBlack) {
    // A new QImage has undefined pixels. No fill is needed because the cells tile the board
    // without gaps and each one is painted below.
    QImage board(design.cols * cell, design.rows * cell, QImage::Format_RGB32);
    QPainter painter(&board);
    for (int row = 0; row < design.rows; ++row) {
        for (int col = 0; col < design.cols; ++col) {
            const QRect target(col * cell, row * cell, cell, cell);
            // The blank's home is the bottom right cell, the last one in both directions.
            if (blankBlack && row == design.rows - 1 && col == design.cols - 1) {
                painter.fillRect(target, Qt::black);
                continue;
            }
            // A key outside the patches makes at() throw; key 0 does too, since -1 turns into a
            // huge index.
            const QImage& patch = patches.at(static_cast<std::size_t>(design.keyAt(col, row) - 1));
            painter.drawImage(target.topLeft(), scaledBlocky(patch, cell, cell));
        }
    }
    return board;
}

// Lays images out left to right in rows of perRow, on the screen's pale cyan.
QImage sheet(const std::vector<QImage>& images, int perRow) {
    // The first pass only measures. Two 384 × 256 boards with perRow 2 give a row width of 2 ×
    // (384 + 16) = 800 and a height of 256 + 16 = 272.
    int width = 0, height = 0, rowWidth = 0, rowHeight = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
        rowWidth += images[i].width() + spacing;
        rowHeight = std::max(rowHeight, images[i].height());
        // A row ends when it is full or when the images run out, so a short last row is counted
        // too. perRow must not be zero.
        if ((i + 1) % static_cast<std::size_t>(perRow) == 0 || i + 1 == images.size()) {
            width = std::max(width, rowWidth);
            height += rowHeight + spacing;
            rowWidth = rowHeight = 0;
        }
    }
    // Each image brought the gap to its right and each row the gap below it; this adds the left
    // and top margins, making the example 816 × 288.
    QImage out(width + spacing, height + spacing, QImage::Format_RGB32);
    out.fill(paper);
    QPainter painter(&out);
    int x = spacing, y = spacing;
    rowHeight = 0;
    // The second pass must break rows exactly as the first did, or images would fall outside the
    // measured sheet.
    for (std::size_t i = 0; i < images.size(); ++i) {
        painter.drawImage(x, y, images[i]);
        x += images[i].width() + spacing;
        rowHeight = std::max(rowHeight, images[i].height());
        if ((i + 1) % static_cast<std::size_t>(perRow) == 0) {
            x = spacing;
            y += rowHeight + spacing;
            rowHeight = 0;
        }
    }
    return out;
}

// The title on the light yellow title band, at the given picture height.
QImage titleOnBand(const QImage& title, int height) {
    // The width follows from the picture's proportions, so only the height is chosen; a height of
    // 60 gives a band 92 pixels high.
    const QImage scaled = title.scaledToHeight(height, Qt::SmoothTransformation);
    QImage out(scaled.width() + 2 * spacing, height + 2 * spacing, QImage::Format_RGB32);
    out.fill(band);
    QPainter painter(&out);
    painter.drawImage(spacing, spacing, scaled);
    return out;
}

void save(const QImage& image, const QString& outDir, const QString& name) {
    writePng(image, outDir + QLatin1Char('/') + name);
}

} // namespace

void writeContactSheets(const QString& assetsDir, const QString& outDir) {
    // Creates missing parent folders as well and accepts a folder that already exists; it has to
    // come before the first save.
    QDir().mkpath(outDir);
    std::vector<QImage> goals, goalsSmall;
    for (const Design& design : allDesigns()) {
        const std::vector<QImage> patches = readPatches(assetsDir, design);
        const QString name = QString::fromStdString(design.folder);
        // Each design gets its own sheet, with the goal picture on the left and the fully solved
        // board on the right.
        save(
            sheet({assemble(design, patches, 128, true), assemble(design, patches, 128, false)}, 2),
            outDir, name + QStringLiteral(".png"));
        // The goals are assembled again at smaller cell sizes from the same patches, so the files
        // are read only once per design.
        goals.push_back(assemble(design, patches, 64, true));
        goalsSmall.push_back(assemble(design, patches, 40, true));
    }
    // With ten designs, five per row gives two rows here, and the smaller sheet below fits them in
    // one.
    save(sheet(goals, 5), outDir, QStringLiteral("all.png"));
    save(sheet(goalsSmall, 10), outDir, QStringLiteral("all-40px.png"));

    const QImage title = readPicture(assetsDir + QStringLiteral("/images/ui/title_v1.png"));
    const QImage icon = readPicture(assetsDir + QStringLiteral("/images/ui/icon_256.png"));
    // Two per row puts the title in the first row and the icon in the second, each large on the
    // left and small on the right.
    save(sheet({titleOnBand(title, 256), titleOnBand(title, 60), titleOnBand(icon, 256),
                titleOnBand(icon, 32)},
               2),
         outDir, QStringLiteral("title.png"));
}

} // namespace vardello
