// Picture loading: the timing log, one read per key, failures, and a context that goes away.
#include "game/imageloader.h"
#include "loadrun.h"
#include "model/catalogue.h"
#include "model/grid.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <semaphore>

namespace vardello {
namespace {

using testing::LoadOutcome;
using testing::MemoryBundle;
using testing::runLoad;
using testing::spinUntil;

// The seconds carry three decimals or six, so both ".123" and ".123456" match. The optional part
// is a capturing group, which matters to whoever reads a group after this pattern.
const QString stamp = QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}(\d{3})?)");
// The whole duration is one capturing group, so that its text can be handed to
// parseMicroseconds().
const QString duration = QStringLiteral(R"((-?\d+:\d\d:\d\d\.\d{6}))");

// The lines of the text, each line end closing one line.
QStringList linesOf(const std::string& text) {
    // Splitting "a\n" gives "a" and an empty piece after the last line end, and that piece is
    // dropped. Of "a\n\n" one empty line remains, and an empty text gives no lines.
    QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.pop_back();
    }
    return lines;
}

// Expects text that matched the duration pattern, since four parts are read without a check.
// "0:00:01.250000" splits into 0, 00, 01 and 250000 and gives 1250000. The sign is taken off
// first, because "-0" read as a number would lose it: "-0:00:00.000005" has to give -5.
long long parseMicroseconds(const QString& text) {
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringList parts =
        text.mid(negative ? 1 : 0).split(QRegularExpression(QStringLiteral("[:.]")));
    const long long magnitude =
        ((parts[0].toLongLong() * 60 + parts[1].toLongLong()) * 60 + parts[2].toLongLong()) *
            1000000 +
        parts[3].toLongLong();
    return negative ? -magnitude : magnitude;
}

// Keeps the map's own order. The tests compare the result with ascending lists, so they check the
// order as well as the keys.
std::vector<TileKey> keysOf(const ImageMap& images) {
    std::vector<TileKey> keys;
    for (const auto& entry : images) {
        keys.push_back(entry.first);
    }
    return keys;
}

TEST(ImageLoader, StartDesignLogsSixLinesPerPictureThenTheSummary) {
    const QString folder = QStringLiteral("design-practice-2x3");
    const auto bundle = std::make_shared<MemoryBundle>(folder, 6);
    const LoadOutcome outcome = runLoad(bundle, folder, {1, 2, 3, 4, 5, 6});

    EXPECT_FALSE(outcome.deliveredInCall);
    EXPECT_EQ(outcome.deliveries, 1);
    EXPECT_TRUE(outcome.onContextThread);
    ASSERT_FALSE(outcome.error) << outcome.error->reason.toStdString();
    ASSERT_TRUE(outcome.images);
    EXPECT_EQ(keysOf(*outcome.images), (std::vector<TileKey>{1, 2, 3, 4, 5, 6}));
    std::vector<QString> expectedReads;
    for (int key = 1; key <= 6; ++key) {
        expectedReads.push_back(tileAssetName(folder, key));
        EXPECT_EQ(outcome.images->at(key).image().size(), QSize(8, 6));
    }
    // The whole list is compared, so a second read of a picture or another order of reading fails
    // as well.
    EXPECT_EQ(bundle->reads(), expectedReads);

    const QStringList lines = linesOf(outcome.output);
    // Six lines for each of six pictures, three of summary and two empty ones make 41. The lines
    // are indexed without checks below, so a wrong count must end the test here.
    ASSERT_EQ(lines.size(), 6 * 6 + 3 + 2) << outcome.output;
    long long pictureTotals = 0;
    for (int key = 1; key <= 6; ++key) {
        SCOPED_TRACE(key);
        const QString patterns[] = {
            QStringLiteral("uniqueKey=%1").arg(key),
            QStringLiteral("  resolving asset @ ") + stamp,
            QStringLiteral("  reading asset bytes @ ") + stamp,
            QStringLiteral("  creating image decoder @ ") + stamp,
            QStringLiteral("  decoding first frame @ ") + stamp,
            QStringLiteral("  finished loading image @ ") + stamp +
                QStringLiteral(", total time = ") + duration,
        };
        for (int i = 0; i < 6; ++i) {
            const QString& line = lines[(key - 1) * 6 + i];
            const auto match =
                QRegularExpression(QRegularExpression::anchoredPattern(patterns[i])).match(line);
            EXPECT_TRUE(match.hasMatch()) << line.toStdString();
            if (i == 5 && match.hasMatch()) {
                // The duration is the last group and not the first, because the time stamp before
                // it has an optional group of its own.
                pictureTotals += parseMicroseconds(match.captured(match.lastCapturedIndex()));
            }
        }
    }
    const QString summary[] = {
        QStringLiteral("=> All images loaded in ") + duration,
        QStringLiteral("=> Total loading time of images = ") + duration,
        QStringLiteral("=> Total time reading asset bytes = ") + duration,
    };
    for (int i = 0; i < 3; ++i) {
        const QString& line = lines[36 + i];
        const auto match =
            QRegularExpression(QRegularExpression::anchoredPattern(summary[i])).match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        if (i == 1) {
            // The log is compared with itself to the microsecond, so the total must be the sum of
            // the times as printed. In these lines the duration is the only group, hence
            // captured(1).
            EXPECT_EQ(parseMicroseconds(match.captured(1)), pictureTotals)
                << "the loading total is the sum of the pictures' total times";
        }
    }
    EXPECT_EQ(lines[39], QString());
    EXPECT_EQ(lines[40], QString());
}

// Every trip back from the pool waits its turn in the event loop behind whatever the screen is
// doing, so a game's pictures come back in one, however many there are.
TEST(ImageLoader, AGamesPicturesComeBackInOneTripThroughTheEventLoop) {
    // Counts the events that reach the children of the load's context: the load's receiver.
    class TripCounter final : public QObject {
    public:
        explicit TripCounter(const QObject& context) : _context(context) {}
        int trips = 0;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            // Only the plain User type counts, and only for direct children of the context, so
            // other events passing through the application leave the count alone.
            if (event->type() == QEvent::User && watched->parent() == &_context) {
                ++trips;
            }
            // False lets the event go on to its receiver. True would swallow it, and the load
            // would never deliver.
            return false;
        }

    private:
        const QObject& _context;
    };
    const QString folder = QStringLiteral("design-grid1-5x5");
    QObject context;
    TripCounter counter(context);
    // Installed on the application before the load starts, as the receiver does not exist yet and
    // an early trip would be missed. It comes off again once the pictures are there.
    QCoreApplication::instance()->installEventFilter(&counter);
    SharedImageMap images;
    std::vector<TileKey> keys(24);
    // Fills in the keys 1 to 24, one for each picture in the bundle.
    std::iota(keys.begin(), keys.end(), TileKey{1});
    testing::StdoutCapture capture;
    loadImages(
        std::make_shared<MemoryBundle>(folder, 24), folder, keys, &context,
        [&](SharedImageMap loaded) { images = std::move(loaded); }, [](const ImageLoadError&) {});
    // The failure callback is empty, so a failed load shows up here, as a wait that runs out.
    ASSERT_TRUE(spinUntil([&] { return images != nullptr; }));
    QCoreApplication::instance()->removeEventFilter(&counter);
    EXPECT_EQ(images->size(), 24u);
    EXPECT_EQ(counter.trips, 1);
}

TEST(ImageLoader, RepeatedKeysOfALayoutLoadOncePerKey) {
    // "1 2 2 3 4 5 5 6 7 8 8 (x 9)": twelve cells, nine keys.
    const auto grid = makeWireframes().at("Intro B (3×4)").at("3×4 ring")();
    const QString folder = QStringLiteral("design-ring-3x4");
    const auto bundle = std::make_shared<MemoryBundle>(folder, 9);
    const LoadOutcome outcome = runLoad(bundle, folder, grid->uniqueTilePatternKeys());

    ASSERT_TRUE(outcome.images);
    EXPECT_EQ(keysOf(*outcome.images), (std::vector<TileKey>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(bundle->reads().size(), 9u);
    // The reads and the log are counted apart: a repeated 2, 5 or 8 must neither be read nor
    // reported twice.
    EXPECT_EQ(QString::fromStdString(outcome.output).count(QStringLiteral("uniqueKey=")), 9);
}

TEST(ImageLoader, KeysPast32BitsEachLoadTheirOwnPicture) {
    // The keys sit at the edges of the integer types: 2147483648 is 2^31, one past the largest
    // signed 32-bit value, 4294967297 is 2^32 + 1, and the last is 2^63 - 1. They stand out of
    // order in the layout, while the reads and the map are expected ascending.
    const auto grid = Grid::Parse(2, 2, "4294967297 1 9223372036854775807 (x 2147483648)");
    ASSERT_NE(grid, nullptr);
    const std::vector<TileKey> keys = grid->uniqueTilePatternKeys();
    const QString folder = QStringLiteral("design-wide");
    const auto bundle = std::make_shared<MemoryBundle>(folder, keys);
    const LoadOutcome outcome = runLoad(bundle, folder, keys);

    ASSERT_FALSE(outcome.error) << outcome.error->asset.toStdString();
    ASSERT_TRUE(outcome.images);
    EXPECT_EQ(keysOf(*outcome.images),
              (std::vector<TileKey>{1, 2147483648, 4294967297, 9223372036854775807}));
    EXPECT_EQ(bundle->reads(),
              (std::vector<QString>{
                  QStringLiteral("assets/images/design-wide/1.png"),
                  QStringLiteral("assets/images/design-wide/2147483648.png"),
                  QStringLiteral("assets/images/design-wide/4294967297.png"),
                  QStringLiteral("assets/images/design-wide/9223372036854775807.png"),
              }));
    // 2^32 + 1 is not key 1 with its high bits lost: each key keeps its own picture.
    EXPECT_FALSE(outcome.images->at(4294967297).image() == outcome.images->at(1).image());
    // The line end belongs to the text searched for, so a longer number that begins with these
    // digits would not match.
    EXPECT_NE(outcome.output.find("uniqueKey=9223372036854775807\n"), std::string::npos);
}

// The bad picture stands between two good ones, so the first has already been read when the load
// fails. Even so nothing of it may appear: no log line, no partial map, just one error that names
// picture 2.
TEST(ImageLoader, BadPictureStopsTheLoadWithoutLogOrMap) {
    const QString folder = QStringLiteral("design-practice-2x3");
    const QByteArray png = testing::pngBytes(1);
    struct Case {
        const char* name;
        QByteArray secondPicture; // null: no file at all
    };
    const Case cases[] = {
        {"missing", QByteArray()},
        {"not an image", QByteArray("certainly not a PNG")},
        {"cut short", png.left(png.size() / 2)}, // the header reads, the frame does not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that the second picture of one case cannot stand in for
        // the missing one of another.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const auto write = [&](int key, const QByteArray& bytes) {
            const QString path = dir.filePath(tileAssetName(folder, key));
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write(1, png);
        // A null array means that no file is written, which differs from a file without content.
        if (!c.secondPicture.isNull()) {
            write(2, c.secondPicture);
        }
        write(3, png);

        const LoadOutcome outcome =
            runLoad(std::make_shared<FolderAssetBundle>(dir.path()), folder, {1, 2, 3});
        EXPECT_EQ(outcome.deliveries, 1);
        EXPECT_FALSE(outcome.deliveredInCall);
        EXPECT_FALSE(outcome.images);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->asset, tileAssetName(folder, 2));
        EXPECT_FALSE(outcome.error->reason.isEmpty());
        EXPECT_EQ(outcome.output, "");
    }
}

// Holds every read until the test lets it go, so a context can die while a picture is read.
class HeldBundle final : public AssetBundle {
public:
    explicit HeldBundle(std::shared_ptr<const AssetBundle> inner) : _inner(std::move(inner)) {}
    AssetRead read(const QString& assetName) const override {
        // Set before the wait, so that entered() turns true while the read is still held.
        _entered = true;
        _release.acquire();
        return _inner->read(assetName);
    }
    bool entered() const { return _entered; }
    // Far more permits than the six reads need, so one call lets the held read and all later ones
    // through.
    void release() const { _release.release(1000); }

private:
    std::shared_ptr<const AssetBundle> _inner;
    // Written by the thread that reads and polled by the test's thread, hence atomic. It is
    // mutable, like the semaphore, because read() is const.
    mutable std::atomic<bool> _entered = false;
    mutable std::counting_semaphore<> _release{0};
};

TEST(ImageLoader, DestroyedContextGetsNothingAndTheLoadIsFreed) {
    const QString folder = QStringLiteral("design-practice-2x3");
    for (const bool duringRead : {false, true}) {
        SCOPED_TRACE(duringRead ? "context destroyed while a picture is read"
                                : "context destroyed before the first picture");
        auto bundle = std::make_shared<HeldBundle>(std::make_shared<MemoryBundle>(folder, 6));
        int deliveries = 0;
        testing::StdoutCapture capture;
        // Made with new, so that the test picks the moment of its end.
        auto* context = new QObject;
        loadImages(
            bundle, folder, {1, 2, 3, 4, 5, 6}, context, [&](SharedImageMap) { ++deliveries; },
            [&](const ImageLoadError&) { ++deliveries; });
        if (duringRead) {
            ASSERT_TRUE(spinUntil([&] { return bundle->entered(); }));
        }
        // The context goes before the reads are let through, so no picture can have been finished
        // while it was alive.
        delete context;
        bundle->release();
        // The load holds the bundle: once nothing else refers to it, the load is gone.
        const bool freed = spinUntil([&] { return bundle.use_count() == 1; });
        // The pool is emptied first and the waiting events are handled next, so that a callback
        // still under way would be counted before the checks. The other order could miss an event
        // posted by the last task.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        const std::string output = capture.text();
        EXPECT_TRUE(freed);
        EXPECT_EQ(deliveries, 0);
        EXPECT_EQ(output, "");
    }
}

} // namespace
} // namespace vardello
