// The read-only files shipped with the program, looked up by asset name.
#pragma once

#include "model/tilekey.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

namespace vardello {

// The outcome of one read: the bytes, or why there are none.
struct AssetRead {
    bool ok = false;
    QByteArray bytes;
    QString error;
};

class AssetBundle {
public:
    virtual ~AssetBundle() = default;
    // Reads an asset by its name, e.g. "assets/images/design-quilt-4x4/7.png". Thread-safe.
    virtual AssetRead read(const QString& assetName) const = 0;
};

// The pictures compiled into the program (":/" + name); present in every executable that links
// vardello_assets or vardello_game.
class ResourceAssetBundle final : public AssetBundle {
public:
    AssetRead read(const QString& assetName) const override;
};

// Files below a folder on disk (root + "/" + name); lets a test point the loader at a folder with
// a missing or broken picture.
class FolderAssetBundle final : public AssetBundle {
public:
    // The largest file it reads. The largest picture the game ships is 41 KB, and its flat-coloured
    // pictures stay far below a megabyte even at the largest size the game shows
    // (largestPictureSide): four MiB leave room enough, and keep small what a damaged or replaced
    // file (a link to /dev/zero, a disk image) can make the game read.
    static constexpr qint64 largestAssetBytes = 4 << 20;

    explicit FolderAssetBundle(QString root);
    // Reads regular files only (a symbolic link counts if it ends at one) of at most
    // largestAssetBytes, so that no read waits for a writer (a named pipe) or runs without end.
    AssetRead read(const QString& assetName) const override;

private:
    QString _root;
};

// The bundle the game reads its pictures from: the compiled-in resources.
std::shared_ptr<const AssetBundle> defaultAssetBundle();

// The longest side of a picture the game can show. A tile fills at most a third of the board's
// side, the board at most 0.9 of the window's shorter side, and the title is 1.2 × the heading
// size high: none is ever drawn much above 1300 device pixels, even on an 8K screen. Pictures
// whose header claims more are refused before they are decoded, whatever their file size: a few
// kilobytes of PNG can claim a picture of hundreds of megabytes.
constexpr int largestPictureSide = 2048;

// Why a picture of this size is refused, or an empty text when it can be shown.
QString pictureSizeError(QSize size);

// The picture of a PNG asset such as the title or the icon, decoded by the PNG decoder alone; a
// null image when the asset is missing, does not decode or is larger than the game can show.
// Opening a picture by file name instead makes Qt load every image format plugin it has and ask
// each one first, which costs start-up time and memory for formats the game never uses.
QImage readPngAsset(const AssetBundle& bundle, const QString& assetName);

// "assets/images/" + folder + "/" + key + ".png", the key in decimal.
QString tileAssetName(const QString& folder, TileKey key);

} // namespace vardello
