// Tile keys: the numbers a layout writes to name its tile pictures.
#pragma once

#include <cstdint>

namespace vardello {

// Names one tile picture (the picture's file is the key in decimal). A layout may write any key
// that fits in 64 bits; equal keys show the same picture.
using TileKey = std::int64_t;

} // namespace vardello
