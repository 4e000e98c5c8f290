// The decoded tile pictures of one game, one per tile key.
#pragma once

#include "model/tilekey.h"

#include <QImage>

#include <map>
#include <memory>

namespace vardello {

// Filed and ordered by the grid's tile keys. A map is never changed after the load that built it,
// so the board and the goal picture can share it while they draw.
using ImageMap = std::map<TileKey, QImage>;
using SharedImageMap = std::shared_ptr<const ImageMap>;

} // namespace vardello
