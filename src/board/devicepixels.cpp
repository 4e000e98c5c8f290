// Cells on whole device pixels and the scaled tile pictures.
#include "devicepixels.h"

#include "board/boardgeometry.h"
#include "board/boxscale.h"
#include "images/poolhandover.h"

#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <functional>
#include <semaphore>

namespace vardello {

namespace {

// Halves round up everywhere, so a shared edge rounds the same way for both of its cells.
int nearestPixel(double value) {
    // Flooring after adding a half sends 2.5 to 3 and -2.5 to -2. std::lround would send -2.5 to
    // -3, so edges and glides on either side of zero would round differently.
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

DeviceCells::DeviceCells(const QPainter& painter, double cellSize) : _cellSize(cellSize) {
    const QTransform device = painter.deviceTransform();
    bool invertible = false;
    _fromDevice = device.inverted(&invertible);
    // Transform types are ordered by complexity, so this admits no more than translation and
    // scaling. The sign checks turn away mirrored painters, whose ratios would be negative.
    _aligned = invertible && device.type() <= QTransform::TxScale && device.m11() > 0.0 &&
               device.m22() > 0.0;
    if (_aligned) {
        _ratioX = device.m11();
        _ratioY = device.m22();
        _originX = device.dx();
        _originY = device.dy();
    } else {
        // No device grid to meet: "device" coordinates are the painter's own, rounded.
        _fromDevice = QTransform();
    }
}

// Each edge is rounded from the origin, not added to the last one, so rounding errors never build
// up. With cells of 10.5 device pixels and origin 0 the edges are 0, 11, 21 and 32, giving widths
// of 11, 10 and 11.
int DeviceCells::columnEdge(int column) const {
    return nearestPixel(_originX + column * _cellSize * _ratioX);
}

int DeviceCells::rowEdge(int row) const {
    return nearestPixel(_originY + row * _cellSize * _ratioY);
}

QRect DeviceCells::block(int x, int y, int width, int height) const {
    const int left = columnEdge(x);
    const int top = rowEdge(y);
    // Size is the difference of two rounded edges, so a merged piece covers exactly the pixels of
    // its single cells: 21 = 11 + 10 in the case above.
    return {left, top, columnEdge(x + width) - left, rowEdge(y + height) - top};
}

QPoint DeviceCells::displacement(QPointF offset) const {
    return {nearestPixel(offset.x() * _ratioX), nearestPixel(offset.y() * _ratioY)};
}

QRectF DeviceCells::toPainter(const QRect& device) const {
    return _fromDevice.mapRect(QRectF(device));
}

// A displacement has no position, so the origin stays out of it, unlike in the rectangle overload.
QPointF DeviceCells::toPainter(QPoint displacement) const {
    return {displacement.x() / _ratioX, displacement.y() / _ratioY};
}

void ScaledPictures::useScale(double cellSize, double ratioX, double ratioY) {
    // The comparison is exact, and the initial -1 values make the first real scale count as a
    // change.
    if (cellSize != _cellSize || ratioX != _ratioX || ratioY != _ratioY) {
        clear();
        _cellSize = cellSize;
        _ratioX = ratioX;
        _ratioY = ratioY;
    }
}

const QImage& ScaledPictures::picture(const TilePicture& source, QSize size) {
    const auto key = std::make_tuple(source.key(), size.width(), size.height());
    auto found = _pictures.find(key);
    if (found == _pictures.end()) {
        // A size this scale has not had yet, as when a piece goes into a cell a pixel wider: the
        // pixels are held again from here on, so the next such cell costs no decoding.
        found = _pictures.emplace(key, boxScaled(source.held(), size)).first;
        ++_scaledSoFar;
    }
    return found->second;
}

void ScaledPictures::prepare(const std::vector<Wanted>& wanted) {
    std::vector<std::tuple<qint64, int, int>> keys;
    std::vector<const Wanted*> missing;
    for (const Wanted& picture : wanted) {
        const auto key =
            std::make_tuple(picture.source->key(), picture.size.width(), picture.size.height());
        if (!_pictures.contains(key) && std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(key);
            missing.push_back(&picture);
        }
    }
    if (missing.empty()) {
        return;
    }
    std::vector<QImage> scaled(missing.size());
    // Pixels a source had let go, decoded again by the share that scaled it.
    std::vector<QImage> decoded(missing.size());
    // One share for this thread and one for each thread the pool may run.
    QThreadPool* const pool = QThreadPool::globalInstance();
    const std::size_t shares = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::min(QThread::idealThreadCount(), pool->maxThreadCount() + 1)),
        1, missing.size());
    const auto scaleShare = [&](std::size_t share) {
        for (std::size_t i = share; i < missing.size(); i += shares) {
            const TilePicture& source = *missing[i]->source;
            QImage pixels = source.image();
            scaled[i] = boxScaled(pixels, missing[i]->size);
            if (!source.holdsPixels()) {
                decoded[i] = std::move(pixels);
            }
        }
    };
    // Each share on a pool thread when one is free, else here; this thread takes the first.
    // A standard semaphore rather than QSemaphore: the same wait, but the thread sanitizer
    // (make test-tsan) sees it hand the scaled pictures back, while Qt's own locks are hidden
    // from it inside the Qt libraries.
    std::counting_semaphore<> finished(0);
    int started = 0;
    for (std::size_t share = 1; share < shares; ++share) {
        std::function<void()> task = [&scaleShare, &finished, share] {
            takeOverFromPool(QThreadPool::globalInstance());
            scaleShare(share);
            finished.release();
        };
        handOverToPool(pool);
        if (pool->tryStart(std::move(task))) {
            ++started;
        } else {
            scaleShare(share);
        }
    }
    scaleShare(0);
    for (int share = 0; share < started; ++share) {
        finished.acquire();
    }
    for (std::size_t i = 0; i < missing.size(); ++i) {
        _pictures.emplace(keys[i], std::move(scaled[i]));
        // A new scale (a resize, a new board of the same game) needs the pixels: decoded off
        // this thread by the shares, they are held again so the next one costs no decoding.
        if (!decoded[i].isNull()) {
            missing[i]->source->hold(std::move(decoded[i]));
        }
    }
    _scaledSoFar += static_cast<int>(missing.size());
}

void ScaledPictures::clear() {
    _pictures.clear();
}

// A source that already had the wanted size and format is kept as a shared copy, yet its bytes
// count here in full.
std::size_t ScaledPictures::byteCount() const {
    std::size_t bytes = 0;
    for (const auto& entry : _pictures) {
        bytes += static_cast<std::size_t>(entry.second.sizeInBytes());
    }
    return bytes;
}

void ScaledBevels::useScale(double cellSize, double ratioX, double ratioY) {
    // Old frames would be wrong here, not just unused: the key holds only the piece's size, while
    // the bevel's depth follows the cell size and ratio.
    if (cellSize != _cellSize || ratioX != _ratioX || ratioY != _ratioY) {
        _frames.clear();
        _cellSize = cellSize;
        _ratioX = ratioX;
        _ratioY = ratioY;
    }
}

const ScaledBevels::Frame& ScaledBevels::frame(const DeviceCells& cells, QSize size) {
    const auto key = std::make_pair(size.width(), size.height());
    auto found = _frames.find(key);
    if (found != _frames.end()) {
        return found->second;
    }
    // The whole bevel, drawn as the board would draw it on a piece at the device's origin.
    QImage whole(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels.
    whole.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the strips are copied out of the image.
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(cells.ratioX(), cells.ratioY());
        // Dividing by the ratios cancels the scale above: 150 device pixels at ratio 1.5 are 100
        // units, which fill the image exactly.
        _draw(painter, QRectF(0, 0, size.width() / cells.ratioX(), size.height() / cells.ratioY()),
              cells.cellSize());
    }
    // Strips as deep as the bevel with its soft inner edge; the middle stays untouched.
    const int depthX = std::min(
        static_cast<int>(std::ceil(bevelWidthPerCell * cells.cellSize() * cells.ratioX())) + 1,
        size.width() / 2);
    // A cell of 50 units at ratio 1.5 gives 3.75, rounded up to 4, plus 1 is 5. The limit of half
    // the height keeps top and bottom from overlapping on tiny pieces.
    const int depthY = std::min(
        static_cast<int>(std::ceil(bevelWidthPerCell * cells.cellSize() * cells.ratioY())) + 1,
        size.height() / 2);
    Frame strips;
    strips.top = whole.copy(0, 0, size.width(), depthY);
    strips.bottom = whole.copy(0, size.height() - depthY, size.width(), depthY);
    // The corners belong to the top and bottom strips, so the sides lose both depths: 75 pixels
    // high with depth 5 leaves 65. Overlapping translucent strips would darken the corners twice.
    strips.left = whole.copy(0, depthY, depthX, size.height() - 2 * depthY);
    strips.right = whole.copy(size.width() - depthX, depthY, depthX, size.height() - 2 * depthY);
    return _frames.emplace(key, std::move(strips)).first->second;
}

void ScaledBevels::draw(QPainter& painter, const DeviceCells& cells, const QRect& deviceRect) {
    if (!cells.aligned()) {
        _draw(painter, cells.toPainter(deviceRect), cells.cellSize());
        return;
    }
    if (deviceRect.isEmpty()) {
        return;
    }
    const Frame& strips = frame(cells, deviceRect.size());
    const QPoint at = deviceRect.topLeft();
    // Read back from the strip, so it matches the depth that frame() cut, including its limit for
    // small pieces.
    const int depthY = strips.top.height();
    const QTransform world = painter.worldTransform();
    // Switched once for all four strips. The inverse exists because only aligned cells get this
    // far.
    painter.setWorldTransform(painter.deviceTransform().inverted() * world);
    painter.drawImage(at, strips.top);
    painter.drawImage(at + QPoint(0, depthY), strips.left);
    painter.drawImage(at + QPoint(0, deviceRect.height() - depthY), strips.bottom);
    painter.drawImage(at + QPoint(deviceRect.width() - strips.right.width(), depthY), strips.right);
    painter.setWorldTransform(world);
}

std::size_t ScaledBevels::byteCount() const {
    std::size_t bytes = 0;
    for (const auto& entry : _frames) {
        for (const QImage* strip :
             {&entry.second.top, &entry.second.bottom, &entry.second.left, &entry.second.right}) {
            bytes += static_cast<std::size_t>(strip->sizeInBytes());
        }
    }
    return bytes;
}

void drawCellPicture(QPainter& painter, const DeviceCells& cells, ScaledPictures& pictures,
                     const TilePicture& source, const QRect& deviceCell) {
    if (deviceCell.isEmpty()) {
        return;
    }
    if (cells.aligned()) {
        drawAtDevicePixels(painter, deviceCell.topLeft(),
                           pictures.picture(source, deviceCell.size()));
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QImage image = source.image();
    painter.drawImage(cells.toPainter(deviceCell), image, QRectF(image.rect()));
    painter.restore();
}

void drawAtDevicePixels(QPainter& painter, QPoint devicePosition, const QImage& picture) {
    // The world transform that undoes everything between it and the device (the widget's place
    // in its window, the device pixel ratio): drawing then happens in device pixels. Cheaper than
    // saving and restoring the whole painter.
    const QTransform world = painter.worldTransform();
    // The device transform is world × rest, so its inverse × world leaves the inverse of rest, and
    // the painter's total becomes the identity. Both factors must be read before the new transform
    // is set.
    painter.setWorldTransform(painter.deviceTransform().inverted() * world);
    painter.drawImage(devicePosition, picture);
    painter.setWorldTransform(world);
}

} // namespace vardello
