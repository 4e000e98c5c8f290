// Loads the tile pictures of one game and logs how long each one took.
#pragma once

#include "game/assetbundle.h"
#include "images/imagemap.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace vardello {

// Why a load stopped: the asset it was reading and the reader's or decoder's own message.
struct ImageLoadError {
    QString asset;
    QString reason;
};

// Loads one picture per key, strictly one after another, asynchronously: all of them in one task
// on a pool thread, handed back together. Both callbacks run later on the thread of `context`
// (never inside this call); if `context` is destroyed first, nothing is delivered, nothing leaks
// and the pool thread stops at the next picture.
//
// Call it on the thread of `context`, which needs a running event loop. On success the timing log
// (six lines per picture and three summary lines) goes to the debug output in one piece, then
// onLoaded gets the map; on the first missing or undecodable picture the load stops, nothing is
// logged and onFailed gets the asset name and the reason.
void loadImages(std::shared_ptr<const AssetBundle> bundle, const QString& folder,
                std::vector<TileKey> keys, QObject* context,
                std::function<void(SharedImageMap)> onLoaded,
                std::function<void(const ImageLoadError&)> onFailed);

} // namespace vardello
