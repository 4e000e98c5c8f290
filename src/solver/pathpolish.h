// Shortening a found solution: cut it at the first solved position, cut out every round trip
// (a position visited twice), merge clicks that follow each other on one line, and replace
// stretches that a short search can do in fewer clicks.
#pragma once

#include "board.h"

#include <stop_token>
#include <vector>

namespace vardello {

std::vector<Step> polishPath(const Board& board, const Cells& start, std::vector<Step> steps,
                             int shortcutDepth, std::stop_token stop);

} // namespace vardello
