// The image map that the board and the goal thumbnail draw from: tile key to decoded picture.
#pragma once

// The game library owns the alias; until it is in the tree the board declares the same two names,
// so code written against either header reads the same.
#if __has_include("game/imagemap.h")
#include "game/imagemap.h"
#else
#include <QImage>

#include <map>
#include <memory>

namespace vardello {
using ImageMap = std::map<int, QImage>;
using SharedImageMap = std::shared_ptr<const ImageMap>;
} // namespace vardello
#endif
