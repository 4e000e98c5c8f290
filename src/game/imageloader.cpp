// Tile picture loading: the pictures of one game are read and decoded together in one pool task
// and handed back once; the map and the timing log are made on the thread of the caller's context.
#include "imageloader.h"

#include "images/poolhandover.h"
#include "model/debuglog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QImageReader>
#include <QObject>
#include <QThreadPool>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace vardello {
namespace {

using Clock = std::chrono::system_clock;
using std::chrono::microseconds;

// Each step line names the step that is about to be waited for.
constexpr std::string_view resolveLabel = "resolving asset";
constexpr std::string_view readLabel = "reading asset bytes";
constexpr std::string_view decoderLabel = "creating image decoder";
constexpr std::string_view frameLabel = "decoding first frame";

// One picture's load, done on a pool thread, with the time each step began.
struct Picture {
    TileKey key = 0;
    QImage image;
    QByteArray png; // to decode again once the views have let the pixels go
    Clock::time_point resolveStart;
    Clock::time_point readStart;
    Clock::time_point decoderStart;
    Clock::time_point frameStart;
    Clock::time_point finished;
};

// Reads and decodes one picture into `picture`; the reason when it cannot be had.
QString readAndDecode(const AssetBundle& bundle, const QString& assetName, Picture& picture) {
    picture.readStart = Clock::now();
    AssetRead asset = bundle.read(assetName);
    picture.decoderStart = Clock::now();
    if (!asset.ok) {
        return asset.error;
    }
    QBuffer buffer;
    buffer.setData(asset.bytes);
    buffer.open(QIODevice::ReadOnly);
    // No scaled size: the picture is decoded at its stored size, the views scale when they draw.
    QImageReader reader(&buffer, "png");
    // Tile pictures are PNG files: no other decoder ever parses what a damaged or replaced tile
    // file holds, and a picture in another format fails like any broken one.
    reader.setAutoDetectImageFormat(false);
    const bool readable = reader.canRead();
    picture.frameStart = Clock::now();
    if (!readable) {
        // The PNG decoder turns away bytes without the PNG signature but leaves no reason.
        return reader.error() == QImageReader::UnknownError ? QStringLiteral("Not a PNG picture")
                                                            : reader.errorString();
    }
    // Decided from the header, before a pixel is decoded.
    if (QString tooLarge = pictureSizeError(reader.size()); !tooLarge.isEmpty()) {
        return tooLarge;
    }
    picture.image = reader.read();
    picture.finished = Clock::now();
    if (picture.image.isNull()) {
        return reader.errorString();
    }
    picture.png = std::move(asset.bytes);
    return {};
}

struct Load;
// A continuation of a load, run on the context's thread.
using Step = std::function<void(const std::shared_ptr<Load>&)>;

// Tells a pool thread whether the load's receiver still exists. The receiver clears it under the
// lock when it is destroyed, and a pool thread posts only while holding the lock, so a post can
// never race with the destruction; Qt drops events still queued for a destroyed object. (Qt 6.4's
// own QFuture::then(context, ...) checks its context from the worker thread through a plain
// QPointer, without such a lock, so a context destroyed during a read could still be posted to.)
struct Gate {
    std::mutex mutex;
    QObject* receiver = nullptr;
    // What pool threads have handed over (a picture read, say) and the receiver has yet to run.
    std::vector<Step> arrived;
};

// What one load keeps on the context's thread. Owned by its receiver; the pool thread gets copies
// of what it needs and reaches the load only through the gate.
struct Load {
    std::function<void(SharedImageMap)> onLoaded;
    std::function<void(const ImageLoadError&)> onFailed;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();

    Clock::time_point start;
};

// Receives the continuations of one load and owns it. A child of the caller's context, so it
// lives in the context's thread, and when the context goes the load goes with it, there.
class Receiver final : public QObject {
public:
    Receiver(QObject* context, std::shared_ptr<Load> load)
        : QObject(context), _load(std::move(load)) {
        _load->gate->receiver = this;
    }
    ~Receiver() override {
        const std::lock_guard lock(_load->gate->mutex);
        _load->gate->receiver = nullptr;
        _load->gate->arrived.clear();
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

protected:
    // The bare event post() sends: what arrived is taken out of the gate under its lock and run.
    void customEvent(QEvent*) override {
        std::vector<Step> arrived;
        {
            const std::lock_guard lock(_load->gate->mutex);
            arrived.swap(_load->gate->arrived);
        }
        const std::shared_ptr<Load> load = _load; // a step may retire this receiver
        for (Step& step : arrived) {
            step(load);
        }
    }

private:
    std::shared_ptr<Load> _load;
};

// Runs step(load) later on the context's thread, unless the context is gone by then. The step
// (with the picture a pool thread read) waits in the gate and the receiver takes it out, both
// under the gate's lock, and the event that wakes the receiver carries nothing: so the hand-over
// is ordered by a lock the thread sanitizer (make test-tsan) sees too. Qt's event queue orders
// it as well, but through locks inside the Qt libraries, hidden from it.
void post(const std::shared_ptr<Gate>& gate, Step step) {
    const std::lock_guard lock(gate->mutex);
    if (gate->receiver != nullptr) {
        gate->arrived.push_back(std::move(step));
        QCoreApplication::postEvent(gate->receiver, new QEvent(QEvent::User));
    }
}

void appendStep(std::string& log, std::string_view label, Clock::time_point time) {
    log += "  ";
    log += label;
    log += " @ ";
    log += formatTimestamp(time);
    log += '\n';
}

microseconds elapsed(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<microseconds>(to - from);
}

// The receiver, and the load with it, goes on the next turn of the event loop: we are inside one
// of its own events.
void retireReceiver(const Load& load) {
    if (load.gate->receiver != nullptr) {
        load.gate->receiver->deleteLater();
    }
}

// Whether the load's receiver still waits for it; a pool thread asks between pictures, so a
// load whose screen went away stops early.
bool stillWanted(Gate& gate) {
    const std::lock_guard lock(gate.mutex);
    return gate.receiver != nullptr;
}

void fail(const std::shared_ptr<Load>& load, const ImageLoadError& error) {
    retireReceiver(*load);
    const auto onFailed = std::move(load->onFailed);
    onFailed(error);
}

// Back on the context's thread with every picture: the timing log, written in one piece, then
// the map.
void finish(const std::shared_ptr<Load>& load, std::vector<Picture> pictures) {
    std::string log;
    microseconds loadingTotal{0};
    microseconds readTotal{0};
    ImageMap images;
    for (Picture& picture : pictures) {
        log += "uniqueKey=" + std::to_string(picture.key) + '\n';
        appendStep(log, resolveLabel, picture.resolveStart);
        appendStep(log, readLabel, picture.readStart);
        appendStep(log, decoderLabel, picture.decoderStart);
        appendStep(log, frameLabel, picture.frameStart);
        const microseconds total = elapsed(picture.resolveStart, picture.finished);
        log += "  finished loading image @ " + formatTimestamp(picture.finished) +
               ", total time = " + formatDuration(total) + '\n';
        readTotal += elapsed(picture.readStart, picture.decoderStart);
        loadingTotal += total;
        images.insert_or_assign(picture.key,
                                TilePicture(std::move(picture.image), std::move(picture.png)));
    }
    const auto end = Clock::now();
    log += "=> All images loaded in " + formatDuration(elapsed(load->start, end)) + '\n';
    log += "=> Total loading time of images = " + formatDuration(loadingTotal) + '\n';
    log += "=> Total time reading asset bytes = " + formatDuration(readTotal) + '\n';
    log += '\n';
    // The debug output ends every block with a line end of its own, so two empty lines follow the
    // summary and one load's log stands apart from whatever is printed next.
    log += '\n';
    debugLog(log);

    retireReceiver(*load);
    auto map = std::make_shared<const ImageMap>(std::move(images));
    const auto onLoaded = std::move(load->onLoaded);
    onLoaded(std::move(map));
}

// On a pool thread: every picture of the load, strictly one after another, and what to hand
// over (nothing when the receiver went away meanwhile). One trip to the pool and one back for the
// whole game, instead of one per picture: each trip back waits its turn in the event loop behind
// whatever the screen is doing.
Step readAll(Gate& gate, const AssetBundle& bundle, const QString& folder,
             const std::vector<TileKey>& keys) {
    std::vector<Picture> pictures;
    pictures.reserve(keys.size());
    for (const TileKey key : keys) {
        if (!stillWanted(gate)) {
            return {};
        }
        Picture& picture = pictures.emplace_back();
        picture.key = key;
        picture.resolveStart = Clock::now();
        const QString assetName = tileAssetName(folder, key);
        QString reason = readAndDecode(bundle, assetName, picture);
        if (!reason.isEmpty()) {
            return [error = ImageLoadError{assetName, std::move(reason)}](
                       const std::shared_ptr<Load>& alive) { fail(alive, error); };
        }
    }
    return [pictures = std::move(pictures)](const std::shared_ptr<Load>& alive) mutable {
        finish(alive, std::move(pictures));
    };
}

} // namespace

void loadImages(std::shared_ptr<const AssetBundle> bundle, const QString& folder,
                std::vector<TileKey> keys, QObject* context,
                std::function<void(SharedImageMap)> onLoaded,
                std::function<void(const ImageLoadError&)> onFailed) {
    auto load = std::make_shared<Load>();
    load->start = Clock::now();
    load->onLoaded = std::move(onLoaded);
    load->onFailed = std::move(onFailed);
    new Receiver(context, load); // owned by context
    // The pictures are read at once, while the caller goes on (at start-up, to paint the loading
    // screen); the result comes back through the event loop, never inside this call.
    std::function<void()> task = [gate = load->gate, bundle = std::move(bundle), folder,
                                  keys = std::move(keys)]() mutable {
        takeOverFromPool(QThreadPool::globalInstance());
        Step step = readAll(*gate, *bundle, folder, keys);
        // Let go of the bundle before the pictures are handed over, so that nothing of the load
        // (the bundle's last reference, say) is released here after it went on.
        bundle.reset();
        if (step) {
            post(gate, std::move(step));
        }
    };
    handOverToPool(QThreadPool::globalInstance());
    QThreadPool::globalInstance()->start(std::move(task));
}

} // namespace vardello
