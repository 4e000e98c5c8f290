// Test helper: the shortest arrow-key solution of a small board, by breadth-first search.
#pragma once

#include "model/grid.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace vardello::testing {

// Arrow directions that take the grid to a solved position (empty when it is solved already).
// Only for small boards: it visits every position it can reach.
inline std::vector<Direction> solve(const Grid& start) {
    struct Visit {
        std::vector<Direction> path;
    };
    const Direction arrows[] = {Direction::Left, Direction::Right, Direction::Up, Direction::Down};
    auto positionOf = [](const Grid& grid) {
        auto keys = grid.ComputeTileKeyMatrix();
        keys.push_back({grid.blankCell().x, grid.blankCell().y});
        return keys;
    };
    std::map<TileKeyMatrix, bool> seen;
    std::deque<std::pair<std::shared_ptr<Grid>, std::vector<Direction>>> queue;
    queue.emplace_back(Grid::copy(start), std::vector<Direction>{});
    seen[positionOf(start)] = true;
    while (!queue.empty() && seen.size() < 500000) {
        auto [grid, path] = std::move(queue.front());
        queue.pop_front();
        if (grid->isSolved()) {
            return path;
        }
        for (Direction d : arrows) {
            auto next = Grid::copy(*grid);
            if (next->ShiftDirection(d) == nullptr) {
                continue;
            }
            auto position = positionOf(*next);
            if (seen.emplace(position, true).second) {
                auto longer = path;
                longer.push_back(d);
                queue.emplace_back(std::move(next), std::move(longer));
            }
        }
    }
    return {};
}

} // namespace vardello::testing
