// Cells on whole device pixels and the scaled tile pictures.
#include "devicepixels.h"

#include "board/boxscale.h"

#include <QPainter>

#include <cmath>

namespace vardello {

namespace {

// Halves round up everywhere, so a shared edge rounds the same way for both of its cells.
int nearestPixel(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

DeviceCells::DeviceCells(const QPainter& painter, double cellSize) : _cellSize(cellSize) {
    const QTransform device = painter.deviceTransform();
    bool invertible = false;
    _fromDevice = device.inverted(&invertible);
    _aligned = invertible && device.type() <= QTransform::TxScale && device.m11() > 0.0 &&
               device.m22() > 0.0;
    if (_aligned) {
        _ratioX = device.m11();
        _ratioY = device.m22();
        _originX = device.dx();
        _originY = device.dy();
    }
}

int DeviceCells::columnEdge(int column) const {
    return nearestPixel(_originX + column * _cellSize * _ratioX);
}

int DeviceCells::rowEdge(int row) const {
    return nearestPixel(_originY + row * _cellSize * _ratioY);
}

QRect DeviceCells::block(int x, int y, int width, int height) const {
    const int left = columnEdge(x);
    const int top = rowEdge(y);
    return {left, top, columnEdge(x + width) - left, rowEdge(y + height) - top};
}

QPoint DeviceCells::displacement(QPointF offset) const {
    return {nearestPixel(offset.x() * _ratioX), nearestPixel(offset.y() * _ratioY)};
}

QRectF DeviceCells::toPainter(const QRect& device) const {
    return _fromDevice.mapRect(QRectF(device));
}

QPointF DeviceCells::toPainter(QPoint displacement) const {
    return {displacement.x() / _ratioX, displacement.y() / _ratioY};
}

void ScaledPictures::useScale(double cellSize, double ratioX, double ratioY) {
    if (cellSize != _cellSize || ratioX != _ratioX || ratioY != _ratioY) {
        clear();
        _cellSize = cellSize;
        _ratioX = ratioX;
        _ratioY = ratioY;
    }
}

const QImage& ScaledPictures::picture(const QImage& source, QSize size) {
    const auto key = std::make_tuple(source.cacheKey(), size.width(), size.height());
    auto found = _pictures.find(key);
    if (found == _pictures.end()) {
        found = _pictures.emplace(key, boxScaled(source, size)).first;
        ++_scaledSoFar;
    }
    return found->second;
}

void ScaledPictures::clear() {
    _pictures.clear();
}

std::size_t ScaledPictures::byteCount() const {
    std::size_t bytes = 0;
    for (const auto& entry : _pictures) {
        bytes += static_cast<std::size_t>(entry.second.sizeInBytes());
    }
    return bytes;
}

void drawCellPicture(QPainter& painter, const DeviceCells& cells, ScaledPictures& pictures,
                     const QImage& source, const QRect& deviceCell) {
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
    painter.drawImage(cells.toPainter(deviceCell), source, QRectF(source.rect()));
    painter.restore();
}

void drawAtDevicePixels(QPainter& painter, QPoint devicePosition, const QImage& picture) {
    painter.save();
    // The world transform that undoes everything between it and the device (the widget's place
    // in its window, the device pixel ratio): drawing then happens in device pixels.
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    painter.drawImage(devicePosition, picture);
    painter.restore();
}

} // namespace vardello
