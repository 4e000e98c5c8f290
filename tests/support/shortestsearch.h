// Test and benchmark helper: a shortest solution on the solver's token boards, for measuring
// the solver's answers against the best.
#pragma once

#include "solver/board.h"
#include "solver/groupdistances.h"

#include <optional>
#include <stop_token>
#include <vector>

namespace vardello::testing {

// A shortest solution, by deepening searches bounded by the tables' bound; keeps nothing but
// the path it is on, so it may visit `maxNodes` positions, many of them more than once.
// nullopt past that or when stopped.
inline std::optional<std::vector<Step>>
searchShortestSmall(const Board& board, const GroupDistances& distances, const Cells& start,
                    std::size_t maxNodes, std::stop_token stop) {
    std::vector<Step> path;
    std::size_t visited = 0;
    bool givenUp = false;
    bool found = false;
    int nextBound = 0;
    // Depth-first below `bound` clicks in all; `axis` is the one the last click used.
    auto deepen = [&](auto& self, const Cells& cells, int cost, int bound, int axis) -> void {
        board.forEachClick(cells, axis, [&](const Cells& next, Step step) {
            if (found || givenUp) {
                return;
            }
            if (++visited > maxNodes || ((visited & 1023) == 0 && stop.stop_requested())) {
                givenUp = true;
                return;
            }
            const int total = cost + 1 + distances.lowerBound(next);
            if (total > bound) {
                nextBound = std::min(nextBound, total);
                return;
            }
            path.push_back(step);
            if (board.isGoal(next)) {
                found = true;
                return;
            }
            self(self, next, cost + 1, bound, isHorizontal(step.direction) ? 1 : 2);
            if (!found) {
                path.pop_back();
            }
        });
    };
    if (board.isGoal(start)) {
        return path;
    }
    for (int bound = distances.lowerBound(start); !found && !givenUp;) {
        nextBound = 1 << 20;
        deepen(deepen, start, 0, bound, 0);
        if (nextBound == 1 << 20) {
            break; // nothing left below any bound: no solution
        }
        bound = nextBound;
    }
    if (!found) {
        return std::nullopt;
    }
    return path;
}

} // namespace vardello::testing
