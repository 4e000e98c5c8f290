// The ten tile designs of the game, each painted as one whole solved picture.
#pragma once

#include "quilt.h"

#include <vector>

namespace vardello {

const std::vector<Design>& allDesigns();

} // namespace vardello
