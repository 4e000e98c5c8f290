// Crisp tile pictures at any device pixel ratio: where the cells of a board land on whole device
// pixels, and the tile pictures scaled once, smoothly, to the device size of those cells so that
// each paint only copies them.
#pragma once

#include "images/imagemap.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <cstddef>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

class QPainter;

namespace vardello {

// The cells of side cellSize (in the painter's units) of a board whose top-left corner is the
// painter's origin, as they land on the device. Every cell edge falls on a whole device pixel and
// two neighbours share their edge, so tiles meet without a seam or a gap at any ratio.
class DeviceCells {
public:
    DeviceCells(const QPainter& painter, double cellSize);

    // Whether the painter only scales and translates, so pictures can be copied 1:1. A rotated,
    // sheared or mirrored painter gets pictures scaled as they are drawn instead, and the
    // "device" rectangles below are then in the painter's units.
    bool aligned() const { return _aligned; }
    double cellSize() const { return _cellSize; }
    // Device pixels per unit of the painter, across and down: the device pixel ratio.
    double ratioX() const { return _ratioX; }
    double ratioY() const { return _ratioY; }

    // The device rectangle of a block of cells: columns x to x + width, rows y to y + height.
    QRect block(int x, int y, int width, int height) const;
    // A displacement in the painter's units, rounded to whole device pixels.
    QPoint displacement(QPointF offset) const;
    // Device coordinates back in the painter's units, as the painter stood when this was made.
    QRectF toPainter(const QRect& device) const;
    QPointF toPainter(QPoint displacement) const;

private:
    int columnEdge(int column) const;
    int rowEdge(int row) const;

    QTransform _fromDevice;
    double _cellSize;
    double _ratioX = 1.0;
    double _ratioY = 1.0;
    double _originX = 0.0;
    double _originY = 0.0;
    bool _aligned = false;
};

// Tile pictures scaled to device sizes, each scaled once with a box filter (boxScaled) and kept
// while the cell size and the device pixel ratio stay.
// A board whose cells are not a whole number of device pixels has cells one pixel apart in size;
// each size gets its own picture, so every cell is filled exactly.
class ScaledPictures {
public:
    // Keeps the pictures for this cell size and ratio; any other drops them all.
    void useScale(double cellSize, double ratioX, double ratioY);
    // The source scaled to size, scaled now on first use.
    const QImage& picture(const TilePicture& source, QSize size);
    // Scales every wanted picture that is not kept yet, shared out over the processor's cores, so
    // the first paint after a resize waits for the largest share instead of for all of them.
    struct Wanted {
        const TilePicture* source;
        QSize size;
    };
    void prepare(const std::vector<Wanted>& wanted);
    void clear();

    std::size_t count() const { return _pictures.size(); }
    // Memory held by the scaled pictures.
    std::size_t byteCount() const;
    // Pictures scaled since this was made, for measuring how often the work is redone.
    int scaledSoFar() const { return _scaledSoFar; }

private:
    double _cellSize = -1.0;
    double _ratioX = -1.0;
    double _ratioY = -1.0;
    std::map<std::tuple<qint64, int, int>, QImage> _pictures;
    int _scaledSoFar = 0;
};

// The bevels of pieces drawn once per piece size and copied afterwards. A piece's rectangle sits
// on whole device pixels, so every piece of one size has exactly the same bevel pixels: they are
// drawn into a transparent frame the first time and then laid over each such piece as four
// strips (top, bottom, left, right) that do not overlap, each bevelWidthPerCell of the cell deep
// and a pixel more for the soft edge, so DrawBevel must draw nothing further in. Kept while the
// cell size and the ratio stay, like the pictures.
class ScaledBevels {
public:
    // Draws a bevel for rect with the cell size, in the painter's units.
    using DrawBevel = void (*)(QPainter& painter, QRectF rect, double cellSize);

    explicit ScaledBevels(DrawBevel drawBevel) : _draw(drawBevel) {}

    void useScale(double cellSize, double ratioX, double ratioY);
    // The bevel of the piece whose device rectangle is deviceRect, drawn with cells' painter.
    void draw(QPainter& painter, const DeviceCells& cells, const QRect& deviceRect);

    std::size_t byteCount() const;

private:
    struct Frame {
        QImage top;
        QImage bottom;
        QImage left;
        QImage right;
    };
    const Frame& frame(const DeviceCells& cells, QSize size);

    DrawBevel _draw;
    double _cellSize = -1.0;
    double _ratioX = -1.0;
    double _ratioY = -1.0;
    std::map<std::pair<int, int>, Frame> _frames;
};

// Draws source into a device cell: copied 1:1 from its scaled picture where the painter is
// aligned, scaled smoothly as it is drawn where it is not. Anti-aliasing stays as it is.
void drawCellPicture(QPainter& painter, const DeviceCells& cells, ScaledPictures& pictures,
                     const TilePicture& source, const QRect& deviceCell);

// Copies a picture onto the device with its top-left corner at a whole device pixel, unscaled.
void drawAtDevicePixels(QPainter& painter, QPoint devicePosition, const QImage& picture);

} // namespace vardello
