// The rules every grid keeps, whatever happened to it, as one check that the model's tests, the
// screen's soak and the layout fuzzer share.
#pragma once

#include "model/grid.h"

#include <cstddef>
#include <set>
#include <string>

namespace vardello::testing {

// Empty when the grid keeps every rule, otherwise the first rule it breaks: exactly one empty
// cell, and it is the blank; every other cell names the piece whose rectangle covers it; every
// piece is one cell or a straight line of cells with a key for each, lies inside the board and
// is named by every cell of its rectangle; the solved flag says whether the keys match the
// solution.
inline std::string gridInvariantBreak(const Grid& grid) {
    const auto at = [](int x, int y) {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    };
    int empty = 0;
    std::set<const Piece*> named;
    for (int x = 0; x < grid.colCt(); ++x) {
        for (int y = 0; y < grid.rowCt(); ++y) {
            const Piece* piece = grid.pieceAt(x, y);
            if (piece == nullptr) {
                ++empty;
                if (grid.blankCell() != Point{x, y}) {
                    return "the empty cell " + at(x, y) + " is not the blank";
                }
                continue;
            }
            named.insert(piece);
            const Point tl = piece->topLeft();
            if (x < tl.x || x >= tl.x + piece->width() || y < tl.y || y >= tl.y + piece->height()) {
                return "cell " + at(x, y) + " names a piece that does not cover it";
            }
        }
    }
    if (empty != 1) {
        return std::to_string(empty) + " empty cells";
    }
    if (named.size() != grid.pieces().size()) {
        return "the cells name " + std::to_string(named.size()) + " pieces, the grid lists " +
               std::to_string(grid.pieces().size());
    }
    for (const auto& piece : grid.pieces()) {
        const Point tl = piece->topLeft();
        if (piece->width() < 1 || piece->height() < 1 ||
            (piece->width() > 1 && piece->height() > 1) ||
            static_cast<std::size_t>(piece->width() * piece->height()) !=
                piece->tileKeys().size()) {
            return "the piece at " + at(tl.x, tl.y) + " has a shape its keys do not fit";
        }
        for (int x = tl.x; x < tl.x + piece->width(); ++x) {
            for (int y = tl.y; y < tl.y + piece->height(); ++y) {
                if (x < 0 || x >= grid.colCt() || y < 0 || y >= grid.rowCt()) {
                    return "the piece at " + at(tl.x, tl.y) + " reaches off the board";
                }
                if (grid.pieceAt(x, y) != piece.get()) {
                    return "cell " + at(x, y) + " does not name the piece at " + at(tl.x, tl.y) +
                           " that covers it";
                }
            }
        }
    }
    if (grid.isSolved() != (grid.ComputeTileKeyMatrix() == grid.solutionTileKeyMatrix())) {
        return grid.isSolved() ? "solved, but the keys differ from the solution"
                               : "not solved, but the keys match the solution";
    }
    return {};
}

} // namespace vardello::testing
