// The decoded tile pictures of one game, one per tile key.
#pragma once

#include "model/tilekey.h"

#include <QImage>

#include <map>
#include <memory>

namespace vardello {

// The key the pictures are filed under: a tile key of the grid.
using ImageKey = TileKey;

// Ordered by tile key. A map is never changed after the load that built it, so the board and the
// goal picture can share it while they draw.
using ImageMap = std::map<ImageKey, QImage>;
using SharedImageMap = std::shared_ptr<const ImageMap>;

} // namespace vardello
