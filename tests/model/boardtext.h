// Test helpers: a board as rows of keys ("1 2 3 / 4 5 _") and invariant checks.
#pragma once

#include "model/grid.h"

#include <gtest/gtest.h>
#include <set>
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

// One blank that blankCell names; every other cell refers to exactly the piece whose rectangle
// covers it; every piece listed once; the solved flag agrees with the keys.
inline void expectInvariants(const Grid& grid, bool solvedFlagCurrent = true) {
    int empty = 0;
    std::set<const Piece*> seen;
    for (int x = 0; x < grid.colCt(); ++x) {
        for (int y = 0; y < grid.rowCt(); ++y) {
            const Piece* piece = grid.pieceAt(x, y);
            if (piece == nullptr) {
                ++empty;
                EXPECT_EQ(grid.blankCell(), (Point{x, y}));
                continue;
            }
            seen.insert(piece);
            const Point tl = piece->topLeft();
            EXPECT_TRUE(x >= tl.x && x < tl.x + piece->width() && y >= tl.y &&
                        y < tl.y + piece->height())
                << "cell (" << x << ", " << y << ") refers to a piece elsewhere";
        }
    }
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(seen.size(), grid.pieces().size());
    for (const auto& piece : grid.pieces()) {
        for (int x = piece->LeftX(); x < piece->LeftX() + piece->width(); ++x) {
            for (int y = piece->TopY(); y < piece->TopY() + piece->height(); ++y) {
                ASSERT_TRUE(x >= 0 && x < grid.colCt() && y >= 0 && y < grid.rowCt());
                EXPECT_EQ(grid.pieceAt(x, y), piece.get());
            }
        }
    }
    if (solvedFlagCurrent) {
        EXPECT_EQ(grid.isSolved(), grid.ComputeTileKeyMatrix() == grid.solutionTileKeyMatrix());
    }
}

} // namespace vardello::testing
