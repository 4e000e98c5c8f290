// Asset names, the folder bundle's guard and the compiled-in resources.
#include "game/assetbundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vardello {
namespace {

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
    EXPECT_EQ(tileAssetName(QStringLiteral("design-wide"), 9223372036854775807),
              QStringLiteral("assets/images/design-wide/9223372036854775807.png"));
}

TEST(AssetBundle, FolderBundleReadsBelowItsRootOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("root"));
    ASSERT_TRUE(writeFile(root + QStringLiteral("/assets/images/a/1.png"), "inside"));
    // A readable file next to the root: only the guard keeps the bundle from returning it.
    const QString outside = dir.filePath(QStringLiteral("outside.png"));
    ASSERT_TRUE(writeFile(outside, "outside"));
    const FolderAssetBundle bundle(root);

    const AssetRead inside = bundle.read(QStringLiteral("assets/images/a/1.png"));
    EXPECT_TRUE(inside.ok) << inside.error.toStdString();
    EXPECT_EQ(inside.bytes, "inside");

    const AssetRead missing = bundle.read(QStringLiteral("assets/images/a/2.png"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());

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
    QFile source(QStringLiteral(VARDELLO_SOURCE_DIR "/") + name);
    if (!source.open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "no title picture in the source tree yet";
    }
    const AssetRead read = defaultAssetBundle()->read(name);
    ASSERT_TRUE(read.ok) << read.error.toStdString() << " (rebuild after the artwork changes)";
    EXPECT_EQ(read.bytes, source.readAll());

    const AssetRead folder = defaultAssetBundle()->read(QStringLiteral("assets/images/ui"));
    EXPECT_FALSE(folder.ok);
    EXPECT_FALSE(folder.error.isEmpty());
}

} // namespace
} // namespace vardello
