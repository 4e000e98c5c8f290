// Reading the program's assets from the compiled-in resources or from a folder on disk.
#include "assetbundle.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QResource>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
    // Opened without blocking and checked before a byte is read: QFile has no way to open a file
    // without blocking, and opening a named pipe for reading waits for a writer that may never
    // come. (A regular file reads the same with or without the flag.)
    const QByteArray path = QFile::encodeName(_root + QLatin1Char('/') + assetName);
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return {false, {}, qt_error_string(errno)};
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return {false, {}, file.errorString()};
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return {false, {}, qt_error_string(errno)};
    }
    if (!S_ISREG(status.st_mode)) {
        return {false, {}, QStringLiteral("Not a regular file")};
    }
    const QString tooLarge = QStringLiteral("File larger than %1 MiB").arg(largestAssetBytes >> 20);
    if (status.st_size > largestAssetBytes) {
        return {false, {}, tooLarge};
    }
    // One byte more than allowed, so a file that grew since it was checked is still caught.
    QByteArray bytes = file.read(largestAssetBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return {false, {}, file.errorString()};
    }
    if (bytes.size() > largestAssetBytes) {
        return {false, {}, tooLarge};
    }
    return {true, std::move(bytes), {}};
}

std::shared_ptr<const AssetBundle> defaultAssetBundle() {
    static const std::shared_ptr<const AssetBundle> bundle =
        std::make_shared<const ResourceAssetBundle>();
    return bundle;
}

QString pictureSizeError(QSize size) {
    if (size.width() > largestPictureSide || size.height() > largestPictureSide) {
        return QStringLiteral("Picture of %1 × %2 pixels, larger than the game shows (%3 at most)")
            .arg(size.width())
            .arg(size.height())
            .arg(largestPictureSide);
    }
    return {};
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
    if (!reader.canRead() || !pictureSizeError(reader.size()).isEmpty()) {
        return {};
    }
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
