// A design as one whole picture, and its cutting into tile pictures, one per tile key.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

#include <string>
#include <vector>

namespace vardello {

struct Design {
    std::string folder;
    int cols = 0;
    int rows = 0;
    // Tile keys of the solved board as the catalogue has them, row by row from the top; the last
    // cell is the blank's home.
    std::vector<int> goal;
    // Paints the whole solved picture, cols × patchSize wide and rows × patchSize high.
    void (*paint)(QPainter& painter) = nullptr;
    // What each patch shows in a few words (colour, lightness, shape and the way it points), as
    // a sighted player would say it: index key - 1. Read out to players who cannot see the
    // board.
    std::vector<std::string> (*describe)(const Design& design) = nullptr;

    int keyAt(int col, int row) const;
    int keyCount() const;
};

// The whole solved picture of design, blank cell included, at patchSize pixels a cell.
QImage drawWhole(const Design& design);

// The same picture drawn directly at any size: cellPixels a cell (need not be whole), the image
// rounded up to whole pixels. This is how each tile would look if it were drawn for its cell
// instead of scaled from its picture.
QImage drawWhole(const Design& design, double cellPixels);

// One cell of the solved picture (column col, row row) drawn directly at size.
QImage drawCell(const Design& design, int col, int row, QSize size);

// Cuts the whole picture into one picture per key (index key - 1). Throws std::runtime_error
// when the design breaks a rule of the game: two cells with one key that differ, two keys that
// are identical, or two keys that a player could not tell apart on the small goal picture.
std::vector<QImage> cutPatches(const Design& design, const QImage& whole);

// The text file of the patches' descriptions that lies beside the pictures, UTF-8: one line per
// key in ascending order, the key, a tab and what the patch shows. Throws std::runtime_error
// when a key has no description, or one that is too short or too long to read out at a glance.
QByteArray patchDescriptions(const Design& design);

// Scales without smoothing, the way the board and the goal picture show tiles.
QImage scaledBlocky(const QImage& image, int width, int height);

// Writes image as PNG at path, creating folders; throws std::runtime_error on failure.
void writePng(const QImage& image, const QString& path);

} // namespace vardello
