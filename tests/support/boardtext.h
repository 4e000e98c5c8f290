// Test helpers: a board as rows of keys ("1 2 3 / 4 5 _") and invariant checks.
#pragma once

#include "gridinvariants.h"
#include "model/grid.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace vardello::testing {

// The keys the board shows, rows from the top joined by " / ", the blank as "_".
inline std::string boardText(const Grid& grid) {
    const TileKeyMatrix keys = grid.ComputeTileKeyMatrix();
    std::ostringstream out;
    for (int y = 0; y < grid.rowCt(); ++y) {
        if (y > 0) {
            out << " / ";
        }
        for (int x = 0; x < grid.colCt(); ++x) {
            if (x > 0) {
                out << ' ';
            }
            if (grid.blankCell() == Point{x, y}) {
                out << '_';
            } else {
                out << keys[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            }
        }
    }
    return out.str();
}

// The grid keeps every rule of gridInvariantBreak; a failure names the rule it broke.
inline void expectInvariants(const Grid& grid) {
    EXPECT_EQ(gridInvariantBreak(grid), "");
}

} // namespace vardello::testing
