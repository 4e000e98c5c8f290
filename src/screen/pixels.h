// Logical sizes to whole pixels: the one rounding rule of the screen and the help dialog.
#pragma once

#include <algorithm>
#include <cmath>

namespace vardello {

// The nearest whole pixel of a logical size (halves round away from zero).
inline int px(double logical) {
    return static_cast<int>(std::lround(logical));
}

// The same, but never less than `least` (a border or a font must not vanish in tiny windows).
inline int px(double logical, int least) {
    return std::max(least, px(logical));
}

} // namespace vardello
