// Shortening a solution: see pathpolish.h.
#include "pathpolish.h"

#include <cstring>
#include <optional>
#include <unordered_map>

namespace vardello {

namespace {

struct CellsHash {
    std::size_t operator()(const Cells& cells) const {
        std::uint64_t words[maxSolverCells / 8];
        std::memcpy(words, cells.token.data(), sizeof words);
        std::uint64_t h = 0;
        for (std::uint64_t w : words) {
            h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
            h ^= h >> 31;
        }
        return static_cast<std::size_t>(h);
    }
};

std::vector<Cells> positionsAlong(const Board& board, const Cells& start,
                                  const std::vector<Step>& steps) {
    std::vector<Cells> positions{start};
    positions.reserve(steps.size() + 1);
    Cells cells = start;
    for (const Step& step : steps) {
        applySteps(board, cells, {step});
        positions.push_back(cells);
    }
    return positions;
}

// The click that takes `from` to `to`, if one does.
std::optional<Step> clickBetween(const Board& board, const Cells& from, const Cells& to) {
    std::optional<Step> found;
    board.forEachClick(from, 0, [&](const Cells& next, Step step) {
        if (!found && next == to) {
            found = step;
        }
    });
    return found;
}

// One pass: every position is followed by the step that leaves its last visit, and a search of
// `depth` clicks from each position jumps to the furthest later position it meets.
std::vector<Step> shortenOnce(const Board& board, const Cells& start,
                              const std::vector<Step>& steps, int depth, std::stop_token stop) {
    const std::vector<Cells> positions = positionsAlong(board, start, steps);
    std::unordered_map<Cells, std::size_t, CellsHash> lastVisit;
    std::size_t end = positions.size() - 1;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        lastVisit[positions[i]] = i;
        if (board.isSolved(positions[i])) {
            end = i;
            break;
        }
    }
    std::vector<Step> result;
    std::size_t i = 0;
    while (i < end) {
        // The furthest later visit of this position, then the furthest one a short search
        // reaches.
        i = std::min(end, lastVisit[positions[i]]);
        if (i == end) {
            break;
        }
        std::size_t bestAt = i + 1;
        std::vector<Step> bestSteps{steps[i]};
        if (depth > 0 && !stop.stop_requested()) {
            struct Visit {
                Cells cells;
                std::vector<Step> path;
                int axis;
            };
            std::vector<Visit> layer{{positions[i], {}, 0}};
            for (int d = 1; d <= depth; ++d) {
                std::vector<Visit> nextLayer;
                for (const Visit& visit : layer) {
                    board.forEachClick(visit.cells, visit.axis, [&](const Cells& next, Step step) {
                        std::vector<Step> path = visit.path;
                        path.push_back(step);
                        const auto later = lastVisit.find(next);
                        if (later != lastVisit.end() && later->second <= end &&
                            later->second > i + path.size() &&
                            later->second - path.size() > bestAt - bestSteps.size()) {
                            bestAt = later->second;
                            bestSteps = path;
                        }
                        if (d < depth) {
                            nextLayer.push_back(
                                {next, std::move(path), isHorizontal(step.direction) ? 1 : 2});
                        }
                    });
                }
                layer = std::move(nextLayer);
            }
        }
        result.insert(result.end(), bestSteps.begin(), bestSteps.end());
        i = bestAt;
    }
    return result;
}

} // namespace

std::vector<Step> polishPath(const Board& board, const Cells& start, std::vector<Step> steps,
                             int shortcutDepth, std::stop_token stop) {
    // Clicks on one line in a row: the line's order is fixed, so only where the blank ends
    // matters, and one click (or none) does the same.
    for (bool merged = true; merged;) {
        merged = false;
        const std::vector<Cells> positions = positionsAlong(board, start, steps);
        std::vector<Step> out;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (i + 1 < steps.size() &&
                isHorizontal(steps[i].direction) == isHorizontal(steps[i + 1].direction)) {
                merged = true;
                if (positions[i] == positions[i + 2]) {
                    ++i;
                    continue;
                }
                if (std::optional<Step> one = clickBetween(board, positions[i], positions[i + 2])) {
                    out.push_back(*one);
                    ++i;
                    continue;
                }
                merged = false; // cannot happen on a line; keep both
            }
            out.push_back(steps[i]);
        }
        if (out.size() == steps.size()) {
            merged = false;
        }
        steps = std::move(out);
    }
    for (;;) {
        std::vector<Step> shorter = shortenOnce(board, start, steps, shortcutDepth, stop);
        if (shorter.size() >= steps.size() || stop.stop_requested()) {
            return shorter.size() <= steps.size() ? shorter : steps;
        }
        steps = std::move(shorter);
    }
}

} // namespace vardello
