// The decoded tile pictures of one game, one per tile key.
#pragma once

#include "model/tilekey.h"

#include <QByteArray>
#include <QImage>

#include <map>
#include <memory>
#include <utility>

namespace vardello {

// One tile picture at its stored size. The views only scale it to their cells once and copy the
// scaled pictures from then on, so a picture loaded with its PNG bytes can let its decoded pixels
// go once the views have their copies, and decodes them again from the bytes when a view needs
// another size. The built-in pictures' bytes are the program's own resources, read in place: held
// pixels at 256 × 256 cost 256 KiB a tile, the bytes nothing. A picture made from pixels alone
// (tests, tools) keeps them.
class TilePicture {
public:
    TilePicture() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a map of plain pictures stays easy to build.
    TilePicture(QImage image)
        : _image(std::move(image)), _key(_image.cacheKey()), _alpha(_image.hasAlphaChannel()) {}
    TilePicture(QImage image, QByteArray png)
        : _image(std::move(image)), _png(std::move(png)), _key(_image.cacheKey()),
          _alpha(_image.hasAlphaChannel()) {}

    // The pixels: the held ones, else decoded again now without holding them. Safe on any thread
    // while nothing calls hold or letGo.
    QImage image() const { return _image.isNull() && !_png.isEmpty() ? decode() : _image; }
    // The pixels, decoded again and held from now on if they had been let go. UI thread only.
    const QImage& held() const {
        if (_image.isNull() && !_png.isEmpty()) {
            _image = decode();
        }
        return _image;
    }
    // Holds pixels decoded elsewhere (by image(), on another thread) again. UI thread only.
    void hold(QImage pixels) const {
        if (_image.isNull()) {
            _image = std::move(pixels);
        }
    }
    // Lets the decoded pixels go where the bytes can bring them back. UI thread only.
    void letGo() const {
        if (!_png.isEmpty()) {
            _image = QImage();
        }
    }
    bool holdsPixels() const { return !_image.isNull(); }
    bool hasAlphaChannel() const { return _alpha; }

    // Stays the same whether the pixels are held, let go or decoded again: what views file their
    // scaled copies under.
    qint64 key() const { return _key; }

private:
    QImage decode() const { return QImage::fromData(_png, "PNG"); }

    mutable QImage _image;
    QByteArray _png;
    qint64 _key = 0;
    bool _alpha = false;
};

// Filed and ordered by the grid's tile keys. A map's pictures are never changed after the load
// that built it (only their held pixels come and go, on the UI thread), so the board and the goal
// picture can share it while they draw.
using ImageMap = std::map<TileKey, TilePicture>;
using SharedImageMap = std::shared_ptr<const ImageMap>;

} // namespace vardello
