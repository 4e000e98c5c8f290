// A solution with its positions.
#include "solverplan.h"

namespace vardello {

SolverPlan::SolverPlan(const SolverPosition& start, std::vector<SolverClick> clicks)
    : _clicks(std::move(clicks)) {
    _positions.reserve(_clicks.size() + 1);
    _positions.push_back(start);
    for (const SolverClick& click : _clicks) {
        _positions.push_back(_positions.back().after(click));
    }
}

std::optional<std::size_t> SolverPlan::indexOf(const SolverPosition& now) const {
    // The last visit: a plan that passes a position twice continues from the later one.
    for (std::size_t i = _positions.size(); i-- > 0;) {
        if (_positions[i] == now) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<SolverClick> SolverPlan::nextFrom(const SolverPosition& now) const {
    const std::optional<std::size_t> i = indexOf(now);
    if (!i || *i >= _clicks.size()) {
        return std::nullopt;
    }
    return _clicks[*i];
}

std::optional<std::size_t> SolverPlan::clicksLeftFrom(const SolverPosition& now) const {
    const std::optional<std::size_t> i = indexOf(now);
    if (!i) {
        return std::nullopt;
    }
    return _clicks.size() - *i;
}

} // namespace vardello
