// The game's fixed content: the ten designs with their picture folders, and the seventeen levels
// with a grid factory for each of their designs.
#pragma once

#include "difficulty.h"
#include "orderedmap.h"

#include <string>

namespace vardello {

using DesignFolders = OrderedMap<std::string>;
using Wireframes = OrderedMap<OrderedMap<GridFactory>>;

// Design name ("4×4 quilt") to the folder of its pictures ("design-quilt-4x4").
DesignFolders makeDesignFolders();
// Level name to (design name to grid factory), both in menu order. Every factory call builds a
// new solved grid; a layout that does not parse throws std::logic_error.
Wireframes makeWireframes();

} // namespace vardello
