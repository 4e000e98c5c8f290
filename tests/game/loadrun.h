// Test helpers for picture loading: in-memory pictures, standard output capture and a load run
// to completion on the event loop.
#pragma once

#include "game/assetbundle.h"
#include "game/imageloader.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace vardello::testing {

// A small PNG whose colour tells the key apart.
inline QByteArray pngBytes(TileKey key, QSize size = {8, 6}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(static_cast<int>(key % 360 * 37 % 360), 200, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Pictures held in memory; remembers every name asked for, in order.
class MemoryBundle final : public AssetBundle {
public:
    MemoryBundle(const QString& folder, int keyCount) {
        for (int key = 1; key <= keyCount; ++key) {
            _assets[tileAssetName(folder, key)] = pngBytes(key);
        }
    }
    MemoryBundle(const QString& folder, const std::vector<TileKey>& keys) {
        for (const TileKey key : keys) {
            _assets[tileAssetName(folder, key)] = pngBytes(key);
        }
    }
    AssetRead read(const QString& assetName) const override {
        const std::lock_guard lock(_mutex);
        _reads.push_back(assetName);
        const auto it = _assets.find(assetName);
        if (it == _assets.end()) {
            return {false, {}, QStringLiteral("not in memory")};
        }
        return {true, it->second, {}};
    }
    std::vector<QString> reads() const {
        const std::lock_guard lock(_mutex);
        return _reads;
    }

private:
    std::map<QString, QByteArray> _assets;
    mutable std::mutex _mutex;
    mutable std::vector<QString> _reads;
};

// Sends standard output to a temporary file until text() is called.
class StdoutCapture {
public:
    StdoutCapture() : _file(std::tmpfile()) {
        std::fflush(stdout);
        _saved = ::dup(STDOUT_FILENO);
        ::dup2(::fileno(_file), STDOUT_FILENO);
    }
    ~StdoutCapture() {
        restore();
        std::fclose(_file);
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    std::string text() {
        restore();
        std::string result;
        std::rewind(_file);
        char chunk[4096];
        std::size_t count = 0;
        while ((count = std::fread(chunk, 1, sizeof chunk, _file)) > 0) {
            result.append(chunk, count);
        }
        return result;
    }

private:
    void restore() {
        if (_saved >= 0) {
            std::fflush(stdout);
            ::dup2(_saved, STDOUT_FILENO);
            ::close(_saved);
            _saved = -1;
        }
    }
    std::FILE* _file;
    int _saved = -1;
};

// Runs the event loop until done() holds or the (generous) limit passes; false on timeout. A
// ticking timer wakes the loop so the limit is checked even when nothing else happens.
inline bool spinUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const QDeadlineTimer deadline(limit);
    QTimer tick;
    tick.start(10);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

struct LoadOutcome {
    int deliveries = 0;           // calls of either callback
    bool deliveredInCall = false; // a callback ran inside loadImages itself
    bool onContextThread = true;
    SharedImageMap images;
    std::optional<ImageLoadError> error;
    std::string output; // standard output during the load
};

// One load to completion, with standard output captured.
inline LoadOutcome runLoad(std::shared_ptr<const AssetBundle> bundle, const QString& folder,
                           std::vector<TileKey> keys) {
    LoadOutcome outcome;
    QObject context;
    const auto delivered = [&] {
        ++outcome.deliveries;
        outcome.onContextThread =
            outcome.onContextThread && QThread::currentThread() == context.thread();
    };
    StdoutCapture capture;
    loadImages(
        std::move(bundle), folder, std::move(keys), &context,
        [&](SharedImageMap images) {
            delivered();
            outcome.images = std::move(images);
        },
        [&](const ImageLoadError& error) {
            delivered();
            outcome.error = error;
        });
    outcome.deliveredInCall = outcome.deliveries > 0;
    spinUntil([&] { return outcome.deliveries > 0; });
    QCoreApplication::processEvents(); // a second delivery would be queued by now
    outcome.output = capture.text();
    return outcome;
}

} // namespace vardello::testing
