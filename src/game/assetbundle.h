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
    explicit FolderAssetBundle(QString root);
    AssetRead read(const QString& assetName) const override;

private:
    QString _root;
};

// The bundle the game reads its pictures from: the compiled-in resources.
std::shared_ptr<const AssetBundle> defaultAssetBundle();

// The picture of a PNG asset such as the title or the icon, decoded by the PNG decoder alone; a
// null image when the asset is missing or does not decode. Opening a picture by file name instead
// makes Qt load every image format plugin it has and ask each one first, which costs start-up
// time and memory for formats the game never uses.
QImage readPngAsset(const AssetBundle& bundle, const QString& assetName);

// "assets/images/" + folder + "/" + key + ".png", the key in decimal.
QString tileAssetName(const QString& folder, TileKey key);

} // namespace vardello
