// Asset names, the folder bundle's guard, the compiled-in resources and the PNG-only reader.
#include "game/assetbundle.h"

#include "../support/encodedpicture.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vardello {
namespace {

using testing::encoded;

// Makes the missing folders first, since opening a file for writing does not create them. A short
// write counts as a failure, and the file is closed on return, so a bundle can read the whole
// content straight afterwards.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(AssetBundle, TileAssetNameWritesTheKeyInDecimal) {
    EXPECT_EQ(tileAssetName(QStringLiteral("design-quilt-4x4"), 7),
              QStringLiteral("assets/images/design-quilt-4x4/7.png"));
    EXPECT_EQ(tileAssetName(QStringLiteral("design-grid1-5x5"), 24),
              QStringLiteral("assets/images/design-grid1-5x5/24.png"));
    // The largest signed 64-bit key, 2^63 - 1: a name built through a 32-bit integer or a double
    // would show other digits.
    EXPECT_EQ(tileAssetName(QStringLiteral("design-wide"), 9223372036854775807),
              QStringLiteral("assets/images/design-wide/9223372036854775807.png"));
}

TEST(AssetBundle, FolderBundleReadsBelowItsRootOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The root is a folder inside the temporary one, so that a place above it exists for names to
    // climb to.
    const QString root = dir.filePath(QStringLiteral("root"));
    ASSERT_TRUE(writeFile(root + QStringLiteral("/assets/images/a/1.png"), "inside"));
    // A readable file next to the root: only the guard keeps the bundle from returning it.
    const QString outside = dir.filePath(QStringLiteral("outside.png"));
    ASSERT_TRUE(writeFile(outside, "outside"));
    const FolderAssetBundle bundle(root);

    // The plain read comes first as a control: a bundle that refused everything would pass all the
    // refusals below.
    const AssetRead inside = bundle.read(QStringLiteral("assets/images/a/1.png"));
    EXPECT_TRUE(inside.ok) << inside.error.toStdString();
    EXPECT_EQ(inside.bytes, "inside");

    const AssetRead missing = bundle.read(QStringLiteral("assets/images/a/2.png"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());

    // Both relative names lead to the existing outside.png: the first climbs one folder from the
    // root, the second goes down into assets and then up two. The null name has no file to point
    // to at all.
    const QString escaping[] = {
        QStringLiteral("../outside.png"),
        QStringLiteral("assets/../../outside.png"),
        outside, // absolute
        QString(),
    };
    for (const QString& name : escaping) {
        SCOPED_TRACE(name.toStdString());
        const AssetRead read = bundle.read(name);
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.bytes.isEmpty());
        EXPECT_FALSE(read.error.isEmpty());
    }
}

TEST(AssetBundle, ResourcesHoldTheArtworkByteForByte) {
    const AssetRead missing = defaultAssetBundle()->read(QStringLiteral("assets/images/none.png"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());

    const QString name = QStringLiteral("assets/images/ui/title_v1.png");
    // The macro must expand to a string literal, because it is joined with the slash while
    // compiling.
    QFile source(QStringLiteral(VARDELLO_SOURCE_DIR "/") + name);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly))
        << "the title picture is missing from the source tree: " << name.toStdString();
    const AssetRead read = defaultAssetBundle()->read(name);
    ASSERT_TRUE(read.ok) << read.error.toStdString() << " (rebuild after the artwork changes)";
    EXPECT_EQ(read.bytes, source.readAll());

    // This is the folder of the picture just read, so the path leads somewhere but not to a file.
    // It must fail rather than succeed with no bytes.
    const AssetRead folder = defaultAssetBundle()->read(QStringLiteral("assets/images/ui"));
    EXPECT_FALSE(folder.ok);
    EXPECT_FALSE(folder.error.isEmpty());
}

TEST(AssetBundle, PngReaderDecodesPngAndNothingElse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Half transparent, so that the premultiplied form differs from the plain one: at alpha 128
    // the colour (200, 100, 50) is stored as about (100, 50, 25).
    QImage translucent(4, 3, QImage::Format_ARGB32);
    translucent.fill(QColor(200, 100, 50, 128));
    QImage opaque(4, 3, QImage::Format_RGB32);
    opaque.fill(QColor(10, 20, 30));
    ASSERT_TRUE(
        writeFile(dir.filePath(QStringLiteral("translucent.png")), encoded(translucent, "PNG")));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("opaque.png")), encoded(opaque, "PNG")));
    // Pictures Qt itself could decode, under a .png name: the game's pictures are PNG files, and
    // asking the other decoders first is what the reader avoids.
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("bitmap.png")), encoded(opaque, "BMP")));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("pixmap.png")), encoded(opaque, "XPM")));
    const FolderAssetBundle bundle(dir.path());

    const QImage picture = readPngAsset(bundle, QStringLiteral("translucent.png"));
    // The size is asserted before the rest because a null image has no size, so a picture that
    // failed to decode stops the test here.
    ASSERT_EQ(picture.size(), QSize(4, 3));
    // Premultiplied, the form it is drawn from, with the colours the picture has in that form.
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(picture, translucent.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Coordinates count from zero, so (3, 2) is the last pixel of the 4×3 picture.
    EXPECT_EQ(readPngAsset(bundle, QStringLiteral("opaque.png")).pixelColor(3, 2),
              QColor(10, 20, 30));

    // An absent file and a file in another format give the same null image, so the returned
    // picture alone does not tell the two apart.
    for (const char* name : {"missing.png", "bitmap.png", "pixmap.png"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(readPngAsset(bundle, QString::fromLatin1(name)).isNull());
    }
}

} // namespace
} // namespace vardello
