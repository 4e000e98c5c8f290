// Damaged tile pictures on disk: each one ends the load with the error the screen shows, with
// no crash, no hang, no huge allocation, the game's state intact and the player free to choose
// again.
#include "game/assetbundle.h"
#include "game/controller.h"
#include "model/catalogue.h"
#include "screen/appshell.h"
#include "screen/boardarea.h"
#include "screen/dropdown.h"
#include "screen/myhomepage.h"

#include "../game/loadrun.h"
#include "../support/boardtext.h"
#include "../support/encodedpicture.h"
#include "../support/eventloop.h"
#include "../support/screenteardown.h"
#include "residentmemory.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <ostream>

namespace vardello {
namespace {

using testing::encoded;

using testing::turnEventLoop;
using testing::turnEventLoopUntil;

const QString goodFolder = QStringLiteral("design-practice-2x3"); // the first game's design
const QString badFolder = QStringLiteral("design-ring-2x3");      // its level's other design
const std::string badDesign = "2×3 ring";
constexpr int damagedKey = 2; // the first picture loads, the second does not

// The PNG file's CRC-32 (the zlib polynomial), one bit at a time: a few chunks need it.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFU;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const char* type, const QByteArray& data) {
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(static_cast<quint32>(data.size())) + typed + bigEndian(crc32(typed));
}

// A complete one-bit grey PNG of side × side pixels, all black: a few kilobytes of file for a
// picture Qt decodes at once, far larger than any the game shows.
QByteArray hugeButSmallFile(quint32 side) {
    const QByteArray header =
        bigEndian(side) + bigEndian(side) + QByteArray("\x01\x00\x00\x00\x00", 5);
    const QByteArray rows(static_cast<qsizetype>((side + 7) / 8 + 1) * side, '\0');
    const QByteArray zlib = qCompress(rows, 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", {});
}

// The picture with a private chunk of filler before its end: a PNG decoder skips it, so only
// the file's size is wrong.
QByteArray padded(const QByteArray& png, qsizetype size) {
    const qsizetype end = png.size() - 12; // the IEND chunk
    return png.left(end) + chunk("prVt", QByteArray(size, 'x')) + png.mid(end);
}

// A well-formed PNG whose header claims side × side RGBA pixels (side² × 4 bytes decoded), with
// real compressed rows of zeros after it: the ratio a decompression bomb relies on.
QByteArray decompressionBomb(quint32 side) {
    // 8 bits per sample, RGBA, deflate, no filter, no interlace.
    const QByteArray header =
        bigEndian(side) + bigEndian(side) + QByteArray("\x08\x06\x00\x00\x00", 5);
    const QByteArray rows(static_cast<qsizetype>(side * 4 + 1) * 16, '\0');
    const QByteArray zlib = qCompress(rows, 9).mid(4); // qCompress puts a length in front
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", {});
}

// The keys a design's pictures are named by, from the catalogue.
std::vector<TileKey> keysOf(const std::string& design) {
    const Wireframes wireframes = makeWireframes();
    return wireframes.front().second.at(design)()->uniqueTilePatternKeys();
}

struct Damage {
    const char* name;
    // Writes the damaged picture; the good bytes are the file it replaces.
    std::function<void(const QString& path, const QByteArray& good)> apply;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class BadPictures : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The two designs of the first level, copied from the game's own pictures.
        for (const auto& [design, folder] :
             {std::pair{std::string("2×3 intro"), goodFolder}, std::pair{badDesign, badFolder}}) {
            for (const TileKey key : keysOf(design)) {
                const QString name = tileAssetName(folder, key);
                const AssetRead picture = defaultAssetBundle()->read(name);
                ASSERT_TRUE(picture.ok) << name.toStdString();
                write(dir.filePath(name), picture.bytes);
            }
        }
    }
    void TearDown() override { testing::takeDownScreen(screen); }

    // The label that shows the load's error in the board's place, if one is shown.
    const QLabel* shownError() const {
        for (const QLabel* label : screen->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == *screen->controller().loadError()) {
                return label;
            }
        }
        return nullptr;
    }

    QTemporaryDir dir;
    std::unique_ptr<MyHomePage> screen;
};

TEST_P(BadPictures, EndTheLoadWithTheErrorShownAndTheGameIntact) {
    const QString damaged = dir.filePath(tileAssetName(badFolder, damagedKey));
    QFile good(damaged);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    GetParam().apply(damaged, good.readAll());
    good.close();

    screen = std::make_unique<MyHomePage>(std::make_shared<FolderAssetBundle>(dir.path()));
    screen->resize(800, 900);
    screen->show();
    MyHomePageState& game = screen->controller();
    ASSERT_TRUE(turnEventLoopUntil([&] { return game.imagesLoaded(); }, 30000));
    turnEventLoop();
    const SharedImageMap picturesBefore = game.images();
    const std::string level = game.selectedWireframeKey();
    const Difficulty* difficulty = &game.difficulty();

    // The player picks the design whose picture is damaged.
    const long peakBefore = testing::peakResidentKiB();
    DropDown* designs = screen->designList();
    const int index = designs->findText(QString::fromStdString(badDesign));
    ASSERT_GE(index, 0);
    designs->setCurrentIndex(index);
    emit designs->activated(index);
    ASSERT_TRUE(turnEventLoopUntil(
        [&] { return game.loadError().has_value() || game.imagesLoaded(); }, 30000))
        << "the load never ended";
    turnEventLoop();
    ASSERT_TRUE(game.loadError().has_value()) << "the damaged picture loaded";
    const long peakGrowthMiB = (testing::peakResidentKiB() - peakBefore) / 1024;

    // The error names the picture and why, and the screen shows it where the board was.
    const QString& error = *game.loadError();
    EXPECT_TRUE(error.contains(tileAssetName(badFolder, damagedKey))) << error.toStdString();
    EXPECT_GT(error.size(),
              QStringLiteral("Cannot load : ").size() + tileAssetName(badFolder, damagedKey).size())
        << "no reason given: " << error.toStdString();
    EXPECT_FALSE(error.endsWith(QStringLiteral("Unknown error"))) << error.toStdString();
    EXPECT_NE(shownError(), nullptr)
        << "the screen does not show \"" << error.toStdString() << "\"";
    EXPECT_EQ(screen->boardArea()->board(), nullptr);
    EXPECT_FALSE(game.isLoadRunning());
    EXPECT_FALSE(game.imagesLoaded());
    // Nothing traps the player: the lists and Next Level take another choice, Restore and
    // Rescramble have no board to act on.
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             screen->levelList(), screen->difficultyList(), designs, screen->nextLevelButton(),
             screen->howToPlayButton()}) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_FALSE(screen->restoreButton()->isEnabled());
    EXPECT_FALSE(screen->rescrambleButton()->isEnabled());

    // The game is what the player chose, and sound: a new scramble of the ring with its restore
    // copy, the earlier pictures kept, nothing half-loaded in their place.
    EXPECT_EQ(game.selectedDesignKey(), badDesign);
    EXPECT_EQ(game.selectedWireframeKey(), level);
    EXPECT_EQ(&game.difficulty(), difficulty);
    EXPECT_EQ(designs->currentText().toStdString(), badDesign);
    testing::expectInvariants(*game.grid());
    EXPECT_EQ(game.grid()->ComputeTileKeyMatrix(),
              game.restoreScramblingGrid()->ComputeTileKeyMatrix());
    EXPECT_EQ(game.immutableGrid()->uniqueTilePatternKeys(), keysOf(badDesign));
    EXPECT_EQ(game.images(), picturesBefore);

    // Qt's decoder refuses pictures above its allocation limit before allocating them; the
    // peak resident memory shows nothing near the bomb's claimed size was touched.
    std::fprintf(stderr, "bad pictures: %s: peak resident memory grew by %ld MiB\n",
                 GetParam().name, peakGrowthMiB);
    EXPECT_LT(peakGrowthMiB, 256);

    // And the player's next choice loads as ever: back to the design whose pictures are sound.
    const int goodIndex = designs->findText(QStringLiteral("2×3 intro"));
    ASSERT_GE(goodIndex, 0);
    designs->setCurrentIndex(goodIndex);
    emit designs->activated(goodIndex);
    ASSERT_TRUE(turnEventLoopUntil([&] { return game.imagesLoaded(); }, 30000))
        << "the choice after a failed load never loaded";
    turnEventLoop();
    EXPECT_FALSE(game.loadError().has_value());
    EXPECT_NE(screen->boardArea()->board(), nullptr);
    EXPECT_TRUE(screen->restoreButton()->isEnabled());
}

const Damage damages[] = {
    {"missing", [](const QString& path, const QByteArray&) { QFile::remove(path); }},
    {"zero bytes", [](const QString& path, const QByteArray&) { write(path, {}); }},
    {"cut short",
     [](const QString& path, const QByteArray& good) { write(path, good.left(good.size() / 2)); }},
    {"not a PNG",
     [](const QString& path, const QByteArray&) {
         write(path, "a text file someone saved over the tile\n");
     }},
    {"a BMP under the PNG name",
     [](const QString& path, const QByteArray& good) {
         write(path, encoded(QImage::fromData(good, "PNG"), "BMP"));
     }},
    {"header claims 100000 x 100000",
     [](const QString& path, const QByteArray&) { write(path, decompressionBomb(100000)); }},
    // Under Qt's allocation limit, so only the game's own limit refuses it.
    {"5600 x 5600 in a few kilobytes",
     [](const QString& path, const QByteArray&) { write(path, hugeButSmallFile(5600)); }},
    {"larger than the bundle reads",
     [](const QString& path, const QByteArray& good) {
         write(path, padded(good, FolderAssetBundle::largestAssetBytes));
     }},
    // Reading a pipe would wait for a writer for ever, and quitting with it.
    {"a named pipe",
     [](const QString& path, const QByteArray&) {
         QFile::remove(path);
         ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
     }},
    {"a link to /dev/zero",
     [](const QString& path, const QByteArray&) {
         QFile::remove(path);
         ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
     }},
    {"a folder",
     [](const QString& path, const QByteArray&) {
         QFile::remove(path);
         ASSERT_TRUE(QDir().mkpath(path));
     }},
};

INSTANTIATE_TEST_SUITE_P(Damaged, BadPictures, ::testing::ValuesIn(damages),
                         [](const ::testing::TestParamInfo<Damage>& damage) {
                             std::string name;
                             for (const char c : std::string(damage.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// What the folder bundle reads: regular files of a few MiB at most, also through a link; every
// other kind of file is refused at once, before a byte is read.
TEST(FolderBundle, ReadsRegularFilesOfAFewMiBOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray good = testing::pngBytes(1);
    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    write(picture, good);
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        bool readable;
    };
    const Case cases[] = {
        {"a regular file", [&](const QString& path) { write(path, good); }, true},
        {"a link to a regular file",
         [&](const QString& path) { ASSERT_TRUE(QFile::link(picture, path)); }, true},
        {"exactly the largest size",
         [](const QString& path) {
             write(path, QByteArray(FolderAssetBundle::largestAssetBytes, 'x'));
         },
         true},
        {"one byte more",
         [](const QString& path) {
             write(path, QByteArray(FolderAssetBundle::largestAssetBytes + 1, 'x'));
         },
         false},
        {"a named pipe",
         [](const QString& path) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         },
         false},
        {"a link to /dev/zero",
         [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); },
         false},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, false},
        {"a link to a folder",
         [&](const QString& path) { ASSERT_TRUE(QFile::link(dir.path(), path)); }, false},
        {"a link to nothing",
         [&](const QString& path) { ASSERT_TRUE(QFile::link(dir.filePath("none"), path)); }, false},
    };
    const FolderAssetBundle bundle(dir.path());
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("case%1.png").arg(++index);
        c.make(dir.filePath(name));
        const AssetRead read = bundle.read(name);
        EXPECT_EQ(read.ok, c.readable) << read.error.toStdString();
        EXPECT_EQ(read.error.isEmpty(), c.readable);
        if (!c.readable) {
            EXPECT_TRUE(read.bytes.isEmpty());
        }
    }
}

TEST(ImageAllocationLimit, IsInForceAndBelowABombsClaim) {
    // The limit is Qt's default (in MiB); the bomb above claims 100000² RGBA pixels, 40 GB.
    const int limitMiB = QImageReader::allocationLimit();
    std::fprintf(stderr, "bad pictures: Qt's image allocation limit is %d MiB\n", limitMiB);
    EXPECT_GT(limitMiB, 0) << "no limit: a picture's header decides how much memory it takes";
    EXPECT_LE(limitMiB, 1024);

    const QByteArray bomb = decompressionBomb(100000);
    QBuffer buffer;
    buffer.setData(bomb);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.size(), QSize(100000, 100000)) << "the bomb's header must be readable";
    EXPECT_TRUE(reader.read().isNull());
    EXPECT_FALSE(reader.errorString().isEmpty());
}

// A tile file holding a picture in another format: only the PNG decoder may read tile files, so
// no other decoder ever parses what a damaged or replaced file holds, and the load says so.
TEST(TilePictures, OnlyThePngDecoderReadsThem) {
    const QString folder = QStringLiteral("design-practice-2x3");
    const QImage picture = QImage::fromData(testing::pngBytes(1), "PNG");
    for (const char* format : {"BMP", "PPM", "JPEG", "GIF"}) {
        if (!QImageWriter::supportedImageFormats().contains(QByteArray(format).toLower())) {
            continue;
        }
        SCOPED_TRACE(format);
        QTemporaryDir dir;
        write(dir.filePath(tileAssetName(folder, 1)), encoded(picture, format));
        ASSERT_FALSE(QImage::fromData(encoded(picture, format)).isNull()) << "a usable picture";

        const testing::LoadOutcome outcome =
            testing::runLoad(std::make_shared<FolderAssetBundle>(dir.path()), folder, {1});
        EXPECT_FALSE(outcome.images) << "decoded as a tile picture";
        EXPECT_TRUE(outcome.error && outcome.error->asset == tileAssetName(folder, 1));
    }
}

} // namespace
} // namespace vardello
