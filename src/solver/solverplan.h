// A solution remembered with every position along it, so that hints stay on one path: as long
// as the player follows it (or stands anywhere on it), the next hint is the plan's next click.
#pragma once

#include "solverposition.h"

#include <optional>
#include <vector>

namespace vardello {

class SolverPlan {
public:
    SolverPlan() = default;
    // `clicks` must be legal one after the other from `start` (as Solver::solve returns them);
    // throws std::invalid_argument otherwise.
    SolverPlan(const SolverPosition& start, std::vector<SolverClick> clicks);

    // The click that continues the plan from `now`, or nullopt when `now` is not on the plan or
    // is its last (solved) position.
    std::optional<SolverClick> nextFrom(const SolverPosition& now) const;
    // How many clicks the plan still has from `now`, or nullopt when `now` is not on it.
    std::optional<std::size_t> clicksLeftFrom(const SolverPosition& now) const;

private:
    std::optional<std::size_t> indexOf(const SolverPosition& now) const;

    std::vector<SolverPosition> _positions; // _positions[i] is before _clicks[i]
    std::vector<SolverClick> _clicks;
};

} // namespace vardello
