// Tile picture loading: bytes are read and decoded on a pool thread, the map and the timing log
// are kept on the thread of the caller's context.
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

// The part of one picture's load that runs on a pool thread, with the time each step began.
struct Picture {
    QImage image;
    QString error; // empty on success
    Clock::time_point readStart;
    Clock::time_point decoderStart;
    Clock::time_point frameStart;
    Clock::time_point finished;
};

Picture readAndDecode(const AssetBundle& bundle, const QString& assetName) {
    Picture picture;
    picture.readStart = Clock::now();
    AssetRead asset = bundle.read(assetName);
    picture.decoderStart = Clock::now();
    if (!asset.ok) {
        picture.error = asset.error;
        return picture;
    }
    QBuffer buffer;
    buffer.setData(asset.bytes);
    buffer.open(QIODevice::ReadOnly);
    // No scaled size: the picture is decoded at its stored size, the views scale when they draw.
    // The reader's allocation limit stays in force, so a picture claiming a huge size fails here
    // instead of exhausting memory.
    QImageReader reader(&buffer, "png");
    // Tile pictures are PNG files: no other decoder ever parses what a damaged or replaced tile
    // file holds, and a picture in another format fails like any broken one.
    reader.setAutoDetectImageFormat(false);
    const bool readable = reader.canRead();
    picture.frameStart = Clock::now();
    if (!readable) {
        // The PNG decoder turns away bytes without the PNG signature but leaves no reason.
        picture.error = reader.error() == QImageReader::UnknownError
                            ? QStringLiteral("Not a PNG picture")
                            : reader.errorString();
        return picture;
    }
    picture.image = reader.read();
    picture.finished = Clock::now();
    if (picture.image.isNull()) {
        picture.error = reader.errorString();
    }
    return picture;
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

// Everything one load keeps. Owned by its receiver and touched only on the context's thread;
// pool threads get copies of what they need and reach the load only through the gate.
struct Load {
    std::shared_ptr<const AssetBundle> bundle;
    QString folder;
    std::vector<TileKey> keys;
    std::function<void(SharedImageMap)> onLoaded;
    std::function<void(const ImageLoadError&)> onFailed;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();

    std::size_t next = 0; // index into keys of the picture being loaded
    QString assetName;
    Clock::time_point start;
    Clock::time_point pictureStart;
    microseconds loadingTotal{0};
    microseconds readTotal{0};
    ImageMap images;
    std::string log;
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

void startNext(const std::shared_ptr<Load>& load);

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

void fail(const std::shared_ptr<Load>& load, QString reason) {
    retireReceiver(*load);
    const auto onFailed = std::move(load->onFailed);
    onFailed(ImageLoadError{load->assetName, std::move(reason)});
}

void finish(const std::shared_ptr<Load>& load) {
    const auto end = Clock::now();
    std::string& log = load->log;
    log += "=> All images loaded in " + formatDuration(elapsed(load->start, end)) + '\n';
    log += "=> Total loading time of images = " + formatDuration(load->loadingTotal) + '\n';
    log += "=> Total time reading asset bytes = " + formatDuration(load->readTotal) + '\n';
    log += '\n';
    // The debug output ends every block with a line end of its own, so two empty lines follow the
    // summary and one load's log stands apart from whatever is printed next.
    log += '\n';
    debugLog(log);

    retireReceiver(*load);
    auto images = std::make_shared<const ImageMap>(std::move(load->images));
    const auto onLoaded = std::move(load->onLoaded);
    onLoaded(std::move(images));
}

// Back on the context's thread with one picture read and decoded (or not).
void landed(const std::shared_ptr<Load>& load, Picture picture) {
    if (!picture.error.isEmpty()) {
        fail(load, std::move(picture.error));
        return;
    }
    const TileKey key = load->keys[load->next];
    std::string& log = load->log;
    appendStep(log, readLabel, picture.readStart);
    appendStep(log, decoderLabel, picture.decoderStart);
    appendStep(log, frameLabel, picture.frameStart);
    const microseconds total = elapsed(load->pictureStart, picture.finished);
    log += "  finished loading image @ " + formatTimestamp(picture.finished) +
           ", total time = " + formatDuration(total) + '\n';
    load->readTotal += elapsed(picture.readStart, picture.decoderStart);
    load->loadingTotal += total;
    load->images.insert_or_assign(key, std::move(picture.image));
    ++load->next;
    startNext(load);
}

void startNext(const std::shared_ptr<Load>& load) {
    if (load->next == load->keys.size()) {
        finish(load);
        return;
    }
    const TileKey key = load->keys[load->next];
    load->pictureStart = Clock::now();
    load->log += "uniqueKey=" + std::to_string(key) + '\n';
    appendStep(load->log, resolveLabel, load->pictureStart);
    load->assetName = tileAssetName(load->folder, key);

    // One hop to a pool thread and one back per picture: the picture is read and decoded in one
    // go there, the step times are taken where the steps happen.
    std::function<void()> task = [gate = load->gate, bundle = load->bundle,
                                  assetName = load->assetName]() mutable {
        takeOverFromPool(QThreadPool::globalInstance());
        Picture picture = readAndDecode(*bundle, assetName);
        // Let go of the bundle and the name before the picture is handed over, so that nothing
        // of the load (the bundle's last reference, say) is released here after it went on.
        bundle.reset();
        assetName = QString();
        post(gate, [picture = std::move(picture)](const std::shared_ptr<Load>& alive) mutable {
            landed(alive, std::move(picture));
        });
    };
    handOverToPool(QThreadPool::globalInstance());
    QThreadPool::globalInstance()->start(std::move(task));
}

} // namespace

void loadImages(std::shared_ptr<const AssetBundle> bundle, const QString& folder,
                std::vector<TileKey> keys, QObject* context,
                std::function<void(SharedImageMap)> onLoaded,
                std::function<void(const ImageLoadError&)> onFailed) {
    auto load = std::make_shared<Load>();
    load->start = Clock::now();
    load->bundle = std::move(bundle);
    load->folder = folder;
    load->keys = std::move(keys);
    load->onLoaded = std::move(onLoaded);
    load->onFailed = std::move(onFailed);
    new Receiver(context, load); // owned by context
    if (load->keys.empty()) {
        // Nothing to read: the map is still delivered from the event loop, never inside this call.
        post(load->gate, [](const std::shared_ptr<Load>& alive) { startNext(alive); });
        return;
    }
    // The first picture is read at once, while the caller goes on (at start-up, to paint the
    // loading screen); like every other result it comes back through the event loop.
    startNext(load);
}

} // namespace vardello
