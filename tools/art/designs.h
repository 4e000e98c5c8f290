// The ten tile designs of the game, each painted as one whole solved picture.
#pragma once

#include "quilt.h"

#include <string>
#include <vector>

namespace vardello {

const std::vector<Design>& allDesigns();

// The design of the given folder; throws std::out_of_range for an unknown folder.
const Design& designInFolder(const std::string& folder);

} // namespace vardello
