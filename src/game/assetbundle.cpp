// Reading the program's assets from the compiled-in resources or from a folder on disk.
#include "assetbundle.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QResource>

#include <utility>

namespace vardello {

AssetRead ResourceAssetBundle::read(const QString& assetName) const {
    const QResource resource(QStringLiteral(":/") + assetName);
    if (!resource.isValid() || resource.data() == nullptr) { // missing, or a folder
        return {false, {}, QStringLiteral("No such asset in the program's resources")};
    }
    if (resource.compressionAlgorithm() != QResource::NoCompression) {
        return {true, resource.uncompressedData(), {}};
    }
    // Stored uncompressed: the bytes live in the executable for as long as the program runs, so
    // they can be handed out without a copy.
    return {true,
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                    static_cast<qsizetype>(resource.size())),
            {}};
}

FolderAssetBundle::FolderAssetBundle(QString root) : _root(std::move(root)) {}

AssetRead FolderAssetBundle::read(const QString& assetName) const {
    // A cheap guard, not a sandbox: names are made by the game itself, but one with ".." or an
    // absolute path must still not read files outside the root. Symbolic links inside the root
    // are followed.
    const bool escapes = assetName.isEmpty() || QDir::isAbsolutePath(assetName) ||
                         assetName.split(QLatin1Char('/')).contains(QStringLiteral(".."));
    if (escapes) {
        return {false, {}, QStringLiteral("Asset name leaves the asset folder")};
    }
    QFile file(_root + QLatin1Char('/') + assetName);
    if (!file.open(QIODevice::ReadOnly)) {
        return {false, {}, file.errorString()};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {false, {}, file.errorString()};
    }
    return {true, std::move(bytes), {}};
}

std::shared_ptr<const AssetBundle> defaultAssetBundle() {
    static const std::shared_ptr<const AssetBundle> bundle =
        std::make_shared<const ResourceAssetBundle>();
    return bundle;
}

QImage readPngAsset(const AssetBundle& bundle, const QString& assetName) {
    AssetRead asset = bundle.read(assetName);
    if (!asset.ok) {
        return {};
    }
    QBuffer buffer(&asset.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    if (picture.format() == QImage::Format_ARGB32) {
        // The form a picture with transparency is drawn from; converting here spares the caller.
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    return picture;
}

QString tileAssetName(const QString& folder, TileKey key) {
    return QStringLiteral("assets/images/") + folder + QLatin1Char('/') + QString::number(key) +
           QStringLiteral(".png");
}

} // namespace vardello
