// The solver's search: see beamsearch.h.
#include "beamsearch.h"

#include "lookalikes.h"
#include "pagevector.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <numeric>

namespace vardello {

namespace {

// A large entry weighs this much more than its share of the sum (see GroupGuide::of).
constexpr int largestWeight = 5;
// A try gives up when its best guide has not improved for this many layers.
constexpr int stallLayers = 40;
// No answer on a catalogue board comes near this many clicks.
constexpr int maxLayers = 2000;
// The beam's widths, narrow first: 300 answers most positions within a few tens of
// milliseconds (on 4×4 within ten); the wider tries get through where it stalls. Some
// positions hold every width up to 4,800 in a pit of the guide (Level 12's second grid: one
// scramble in fifty, stalled after 113 layers, at the same guide every time), which 19,200
// gets out of in about two seconds; its positions take up to 30 MB.
constexpr std::size_t beamWidths[] = {300, 1200, 4800, 19200};
constexpr std::string_view beamNames[] = {"beam 300", "beam 1200", "beam 4800", "beam 19200"};
// Guides a board may have one of for each solved position (the plus-sign designs have two).
constexpr std::size_t maxGuides = 4;
// Look-alikes are told apart where they can be in this many ways at most: every question
// rates each way (LookAlikes::assign).
constexpr std::size_t maxAssignments = 6;

int axisOf(Step step) {
    return isHorizontal(step.direction) ? 1 : 2;
}

std::uint64_t hashOf(const Cells& cells) {
    std::uint64_t words[maxSolverCells / 8];
    std::memcpy(words, cells.token.data(), sizeof words);
    std::uint64_t h = 0x243F6A8885A308D3ULL;
    for (std::uint64_t w : words) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 29;
    }
    return h;
}

// The positions a beam has kept, by 32 bits of their hashes (open addressing on those bits, 0
// for a free slot): 4 to 11 bytes a position, so that the widest try keeps its tens of
// thousands of positions a layer within a few tens of megabytes. Two positions sharing the 32
// bits (about one in a thousand at the widest) only cost the search the second one, never a
// wrong answer.
class KeptPositions {
public:
    KeptPositions() : _slots(std::size_t{1} << 12, 0), _mask(_slots.size() - 1) {}

    void add(std::uint64_t hash) {
        if (4 * (_size + 1) > 3 * _slots.size()) {
            grow();
        }
        if (place(_slots, _mask, printOf(hash))) {
            ++_size;
        }
    }
    bool contains(std::uint64_t hash) const {
        const std::uint32_t print = printOf(hash);
        for (std::size_t i = slotOf(print, _mask);; i = (i + 1) & _mask) {
            if (_slots[i] == print) {
                return true;
            }
            if (_slots[i] == 0) {
                return false;
            }
        }
    }

private:
    static std::uint32_t printOf(std::uint64_t hash) {
        return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(hash >> 32));
    }
    static std::size_t slotOf(std::uint32_t print, std::size_t mask) {
        return static_cast<std::size_t>(print * 0x9E3779B1U) & mask;
    }
    static bool place(PageVector<std::uint32_t>& slots, std::size_t mask, std::uint32_t print) {
        std::size_t i = slotOf(print, mask);
        while (slots[i] != 0 && slots[i] != print) {
            i = (i + 1) & mask;
        }
        const bool fresh = slots[i] == 0;
        slots[i] = print;
        return fresh;
    }
    void grow() {
        PageVector<std::uint32_t> bigger(_slots.size() * 2, 0);
        const std::size_t mask = bigger.size() - 1;
        for (std::uint32_t print : _slots) {
            if (print != 0) {
                place(bigger, mask, print);
            }
        }
        _slots = std::move(bigger);
        _mask = mask;
    }

    PageVector<std::uint32_t> _slots;
    std::size_t _mask;
    std::size_t _size = 0;
};

} // namespace

std::optional<GroupGuide> GroupGuide::forBoard(std::shared_ptr<const Board> searched,
                                               std::shared_ptr<const LookAlikes> lookAlikes,
                                               std::size_t perTable, std::stop_token stop) {
    GroupGuide guide;
    guide._searched = std::move(searched);
    guide._lookAlikes = std::move(lookAlikes);
    for (int order = 0; order < 3; ++order) {
        std::optional<GroupDistances> set =
            GroupDistances::disjoint(*guide._searched, perTable, order, stop);
        if (!set) {
            return std::nullopt;
        }
        guide._sets.push_back(std::move(*set));
    }
    return guide;
}

std::optional<GroupGuide> GroupGuide::of(const std::shared_ptr<const Board>& board,
                                         std::size_t perTable, std::stop_token stop) {
    auto lookAlikes = std::make_shared<const LookAlikes>(board);
    if (lookAlikes->assignmentCt() > 1 && lookAlikes->assignmentCt() <= maxAssignments) {
        return forBoard(lookAlikes->apart(), lookAlikes, perTable, stop);
    }
    return forBoard(board, nullptr, perTable, stop);
}

std::optional<std::vector<GroupGuide>> GroupGuide::allOf(const std::shared_ptr<const Board>& board,
                                                         std::size_t perTable,
                                                         std::stop_token stop) {
    // One board with its tiles apart for each solved position, where there are a few.
    std::vector<std::shared_ptr<const LookAlikes>> apart;
    const std::size_t goalCt = board->goals().size();
    for (std::size_t goal = 0; goalCt > 1 && goalCt <= maxGuides && goal < goalCt; ++goal) {
        apart.push_back(std::make_shared<const LookAlikes>(board, goal));
    }
    if (std::any_of(apart.begin(), apart.end(), [](const auto& lookAlikes) {
            return lookAlikes->assignmentCt() > maxAssignments;
        })) {
        apart.clear();
    }
    std::vector<GroupGuide> guides;
    if (apart.empty()) {
        std::optional<GroupGuide> guide = of(board, perTable, stop);
        if (!guide) {
            return std::nullopt;
        }
        guides.push_back(std::move(*guide));
        return guides;
    }
    for (std::shared_ptr<const LookAlikes>& lookAlikes : apart) {
        std::optional<GroupGuide> guide = forBoard(lookAlikes->apart(), lookAlikes, perTable, stop);
        if (!guide) {
            return std::nullopt;
        }
        guides.push_back(std::move(*guide));
    }
    return guides;
}

std::optional<Cells> GroupGuide::assign(const Cells& start) const {
    if (!_lookAlikes) {
        return of(start) < 0 ? std::nullopt : std::optional<Cells>(start);
    }
    return _lookAlikes->assign(start, [this](const Cells& apart) { return of(apart); });
}

int GroupGuide::of(const Cells& searched) const {
    std::array<GroupDistances::Entries, 3> entries;
    for (std::size_t s = 0; s < _sets.size(); ++s) {
        entries[s] = _sets[s].entriesOf(searched);
    }
    int sum = 0;
    int largest = 0;
    for (std::size_t s = 0; s < _sets.size(); ++s) {
        const int bound = entries[s].bound();
        if (bound == GroupDistances::unreached) {
            return -1;
        }
        sum += entries[s].sum();
        largest = std::max(largest, bound);
    }
    return sum + largestWeight * largest;
}

int GroupGuide::ofAnyAssignment(const Cells& game) const {
    if (!_lookAlikes) {
        return of(game);
    }
    return _lookAlikes->lowest(game, [this](const Cells& apart) { return of(apart); });
}

std::size_t GroupGuide::bytes() const {
    std::size_t bytes = 0;
    for (const GroupDistances& set : _sets) {
        bytes += set.bytes();
    }
    return bytes;
}

std::optional<std::vector<Step>> searchBeam(const GroupGuide& guide, const Cells& start,
                                            std::size_t width, std::stop_token stop,
                                            bool& stopped) {
    stopped = false;
    const Board& board = guide.searched();
    if (board.isGoal(start)) {
        return std::vector<Step>{};
    }
    // Every position kept, by its parent's number and the click from there in 4 bytes: the
    // parent's number above 7 bits, the click's cell (of 32) and direction (of 4).
    static_assert(maxSolverCells <= 32);
    PageVector<std::uint32_t> links{0};
    auto pathTo = [&](std::uint32_t node, Step last) {
        std::vector<Step> steps{last};
        for (std::uint32_t i = node; i != 0; i = links[i] >> 7) {
            steps.push_back({static_cast<std::uint8_t>(links[i] >> 2 & 31),
                             static_cast<std::uint8_t>(links[i] & 3)});
        }
        std::reverse(steps.begin(), steps.end());
        return steps;
    };
    struct Kept {
        Cells cells;
        std::uint32_t node;
        std::uint8_t axis;
    };
    // A position one click from the layer, by the position it comes from (its place in the
    // layer) and the click: its cells are made again only if it is kept.
    struct Candidate {
        std::uint64_t hash;
        int guide;
        std::uint32_t placement; // of the merged pieces
        std::uint32_t parent;
        Step step;
    };
    // The place of the merged pieces: the first cell of each, in one number.
    std::vector<std::uint8_t> merged;
    for (std::size_t t = 2; t < board.tokens.size(); ++t) {
        const TokenShape shape = board.tokens[t].shape;
        if (shape == TokenShape::Horizontal || shape == TokenShape::Vertical) {
            merged.push_back(static_cast<std::uint8_t>(t));
        }
    }
    auto placementOf = [&](const Cells& cells) {
        std::uint32_t placement = 0;
        for (std::uint8_t token : merged) {
            const auto first =
                std::find(cells.token.begin(), cells.token.begin() + board.cellCt, token) -
                cells.token.begin();
            placement = placement * static_cast<std::uint32_t>(maxSolverCells) +
                        static_cast<std::uint32_t>(first);
        }
        return placement;
    };
    KeptPositions seen;
    seen.add(hashOf(start));
    // Mapped, so that the memory goes back to the system with the search (see pagevector.h).
    PageVector<Kept> layer{{start, 0, 0}};
    PageVector<Kept> nextLayer;
    PageVector<Candidate> candidates;
    PageVector<std::uint32_t> order;
    PageVector<std::uint32_t> chosen;
    PageVector<std::pair<std::uint32_t, std::uint32_t>> byPlacement; // placement, candidate
    int best = guide.of(start);
    int sinceBest = 0;
    const std::size_t bestShare = width - width / 4;
    std::size_t evaluated = 0;
    for (int depth = 1; depth <= maxLayers && !layer.empty(); ++depth) {
        candidates.clear();
        for (std::size_t k = 0; k < layer.size(); ++k) {
            const Kept& kept = layer[k];
            std::optional<Step> solved;
            board.forEachClick(kept.cells, kept.axis, [&](const Cells& next, Step step) {
                if (solved || stopped) {
                    return;
                }
                if (board.isGoal(next)) {
                    solved = step;
                    return;
                }
                if ((++evaluated & 1023) == 0 && stop.stop_requested()) {
                    stopped = true;
                    return;
                }
                const std::uint64_t hash = hashOf(next);
                if (!seen.contains(hash)) {
                    candidates.push_back({hash, guide.of(next), placementOf(next),
                                          static_cast<std::uint32_t>(k), step});
                }
            });
            if (solved) {
                return pathTo(kept.node, *solved);
            }
            if (stopped) {
                return std::nullopt;
            }
        }
        // The candidates by guide, then by hash (the same answer every time), one of each
        // position, none that cannot be solved.
        order.resize(candidates.size());
        std::iota(order.begin(), order.end(), 0U);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const Candidate& x = candidates[a];
            const Candidate& y = candidates[b];
            return x.guide != y.guide ? x.guide < y.guide
                   : x.hash != y.hash ? x.hash < y.hash
                                      : a < b;
        });
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [&](std::uint32_t i) { return candidates[i].guide < 0; }),
                    order.end());
        order.erase(std::unique(order.begin(), order.end(),
                                [&](std::uint32_t a, std::uint32_t b) {
                                    return candidates[a].hash == candidates[b].hash;
                                }),
                    order.end());
        chosen.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(
                                                         std::min(bestShare, order.size())));
        if (order.size() > bestShare && !merged.empty()) {
            // The rest of the width shared by the places of the merged pieces, the best of
            // each by the guide.
            byPlacement.clear();
            for (std::size_t k = bestShare; k < order.size(); ++k) {
                byPlacement.emplace_back(candidates[order[k]].placement, order[k]);
            }
            // Stable: within a placement the candidates stay in the guide's order.
            std::stable_sort(byPlacement.begin(), byPlacement.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::size_t placements = 0;
            for (std::size_t k = 0; k < byPlacement.size(); ++k) {
                placements += k == 0 || byPlacement[k].first != byPlacement[k - 1].first ? 1U : 0U;
            }
            const std::size_t share = std::max<std::size_t>(1, (width - bestShare) / placements);
            std::size_t taken = 0;
            for (std::size_t k = 0; k < byPlacement.size(); ++k) {
                if (k > 0 && byPlacement[k].first != byPlacement[k - 1].first) {
                    taken = 0;
                }
                if (taken++ < share) {
                    chosen.push_back(byPlacement[k].second);
                }
            }
        } else if (order.size() > bestShare) {
            chosen.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(
                                                             std::min(width, order.size())));
        }
        if (chosen.empty()) {
            return std::nullopt;
        }
        const int layerBest = candidates[chosen.front()].guide;
        if (layerBest < best) {
            best = layerBest;
            sinceBest = 0;
        } else if (++sinceBest >= stallLayers) {
            return std::nullopt;
        }
        if (links.size() + chosen.size() >= (std::size_t{1} << 25)) {
            return std::nullopt;
        }
        nextLayer.clear();
        for (std::uint32_t i : chosen) {
            const Candidate& candidate = candidates[i];
            seen.add(candidate.hash);
            const Kept& from = layer[candidate.parent];
            const auto node = static_cast<std::uint32_t>(links.size());
            links.push_back(from.node << 7 | static_cast<std::uint32_t>(candidate.step.cell) << 2 |
                            candidate.step.direction);
            Kept kept{from.cells, node, static_cast<std::uint8_t>(axisOf(candidate.step))};
            applySteps(board, kept.cells, {candidate.step});
            nextLayer.push_back(kept);
        }
        layer.swap(nextLayer);
    }
    return std::nullopt;
}

std::optional<std::vector<Step>> searchDeepening(const Board& board,
                                                 std::span<const GroupGuide> guides,
                                                 const Cells& start, std::stop_token stop) {
    // The lowest guide over every solved position's guide that some clicks solve it for.
    auto guideOf = [&guides](const Cells& cells) {
        int lowest = -1;
        for (const GroupGuide& guide : guides) {
            const int rest = guide.ofAnyAssignment(cells);
            if (rest >= 0 && (lowest < 0 || rest < lowest)) {
                lowest = rest;
            }
        }
        return lowest;
    };
    std::vector<Step> path;
    std::vector<std::uint64_t> onPath{hashOf(start)};
    std::size_t visited = 0;
    bool stopped = false;
    bool found = false;
    int nextLimit = 0;
    struct Child {
        Cells cells;
        Step step;
        int rest;
        std::uint64_t hash;
    };
    // Depth-first below `limit` in clicks made + guide, the children best first by the guide;
    // `axis` is the one the last click used.
    auto deepen = [&](auto& self, const Cells& cells, int made, int limit, int axis) -> void {
        std::array<Child, 2 * maxSolverCells> children;
        std::size_t childCt = 0;
        board.forEachClick(cells, axis, [&](const Cells& next, Step step) {
            if (found || stopped) {
                return;
            }
            if ((++visited & 1023) == 0 && stop.stop_requested()) {
                stopped = true;
                return;
            }
            if (board.isGoal(next)) {
                path.push_back(step);
                found = true;
                return;
            }
            const std::uint64_t hash = hashOf(next);
            if (std::find(onPath.begin(), onPath.end(), hash) != onPath.end()) {
                return; // a round trip
            }
            const int rest = guideOf(next);
            if (rest < 0) {
                return; // no clicks solve it
            }
            if (made + 1 + rest > limit) {
                nextLimit = std::min(nextLimit, made + 1 + rest);
                return;
            }
            children[childCt++] = {next, step, rest, hash};
        });
        std::sort(children.begin(), children.begin() + static_cast<std::ptrdiff_t>(childCt),
                  [](const Child& a, const Child& b) { return a.rest < b.rest; });
        for (std::size_t i = 0; i < childCt && !found && !stopped; ++i) {
            path.push_back(children[i].step);
            onPath.push_back(children[i].hash);
            self(self, children[i].cells, made + 1, limit, axisOf(children[i].step));
            if (!found) {
                path.pop_back();
                onPath.pop_back();
            }
        }
    };
    if (board.isGoal(start)) {
        return path;
    }
    int limit = std::max(0, guideOf(start));
    for (;;) {
        nextLimit = std::numeric_limits<int>::max();
        deepen(deepen, start, 0, limit, 0);
        if (found || stopped || nextLimit == std::numeric_limits<int>::max()) {
            break; // found, stopped, or every path tried: no clicks solve it
        }
        // Each limit lets in at least every path the last one turned away at its lowest, and
        // grows by a sixteenth at least, so that the searches below a limit are not repeated
        // once per click of the answer.
        limit = std::max(nextLimit, limit + limit / 16 + 1);
    }
    if (!found) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::vector<Step>> searchGuided(const Board& board,
                                              std::span<const GroupGuide> guides,
                                              const Cells& start, std::stop_token stop,
                                              std::string_view& by) {
    by = {};
    std::vector<std::optional<Cells>> searched;
    for (const GroupGuide& guide : guides) {
        searched.push_back(guide.assign(start));
    }
    for (std::size_t w = 0; w < std::size(beamWidths); ++w) {
        std::optional<std::vector<Step>> best;
        for (std::size_t g = 0; g < guides.size(); ++g) {
            if (!searched[g]) {
                continue; // the clicks cannot take it to this guide's solved position
            }
            bool stopped = false;
            std::optional<std::vector<Step>> steps =
                searchBeam(guides[g], *searched[g], beamWidths[w], stop, stopped);
            if (stopped) {
                return std::nullopt;
            }
            if (steps && (!best || steps->size() < best->size())) {
                best = std::move(steps);
            }
        }
        if (best) {
            by = beamNames[w];
            return best;
        }
    }
    std::optional<std::vector<Step>> steps = searchDeepening(board, guides, start, stop);
    if (steps) {
        by = "deepening";
    }
    return steps;
}

} // namespace vardello
