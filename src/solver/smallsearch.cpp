// Searches over whole positions of the small boards: see smallsearch.h.
#include "smallsearch.h"

#include "pagevector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <queue>

namespace vardello {

namespace {

int axisOf(Step step) {
    return isHorizontal(step.direction) ? 1 : 2;
}

// A position of a board of up to 16 cells in 64 bits, four a cell. A board of 16 cells has at
// most 15 pieces, so with the blank and the fixed tiles sharing the value 0 (the fixed tiles'
// cells never change, which tells them apart) every token fits.
class SmallKey {
public:
    explicit SmallKey(const Board& board) : _cellCt(board.cellCt), _walls(board.wallMask()) {}

    std::uint64_t pack(const Cells& cells) const {
        std::uint64_t key = 0;
        for (int c = _cellCt; c-- > 0;) {
            const std::uint8_t token = cells.token[static_cast<std::size_t>(c)];
            key = key << 4 | (token <= 1 ? 0U : token - 1U);
        }
        return key;
    }
    Cells unpack(std::uint64_t key) const {
        Cells cells;
        for (int c = 0; c < _cellCt; ++c, key >>= 4) {
            const auto value = static_cast<std::uint8_t>(key & 15);
            if (value != 0) {
                cells.token[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(value + 1);
            } else if ((_walls >> c & 1U) != 0) {
                cells.token[static_cast<std::size_t>(c)] = 1;
            } else {
                cells.blank = static_cast<std::uint8_t>(c);
            }
        }
        return cells;
    }

private:
    int _cellCt;
    std::uint32_t _walls;
};

// The positions a search has met, open addressing on their keys (no position packs to 0: it
// would have no tile). PositionTable keeps a 128-bit key and a value per slot; this search
// needs neither, and its 8-byte slots are three times as many per cache line.
class MetPositions {
public:
    MetPositions() : _slots(std::size_t{1} << 14, 0), _mask(_slots.size() - 1) {}

    // False when the position was met before.
    bool insert(std::uint64_t key) {
        if (2 * (_size + 1) > _slots.size()) {
            grow();
        }
        for (std::size_t i = slotOf(key);; i = (i + 1) & _mask) {
            if (_slots[i] == key) {
                return false;
            }
            if (_slots[i] == 0) {
                _slots[i] = key;
                ++_size;
                return true;
            }
        }
    }

    void prefetch(std::uint64_t key) const { __builtin_prefetch(_slots.data() + slotOf(key)); }

private:
    std::size_t slotOf(std::uint64_t key) const {
        key *= 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(key ^ key >> 29) & _mask;
    }
    void grow() {
        PageVector<std::uint64_t> old = std::move(_slots);
        _slots.assign(old.size() * 4, 0);
        _mask = _slots.size() - 1;
        for (std::uint64_t key : old) {
            if (key != 0) {
                std::size_t i = slotOf(key);
                while (_slots[i] != 0) {
                    i = (i + 1) & _mask;
                }
                _slots[i] = key;
            }
        }
    }

    PageVector<std::uint64_t> _slots;
    std::size_t _mask;
    std::size_t _size = 0;
};

} // namespace

std::optional<std::vector<Step>>
searchSmallBoard(const Board& board, const GroupDistances& distances, const Cells& start,
                 double weight, std::size_t maxNodes, std::stop_token stop, bool& stopped) {
    stopped = false;
    const SmallKey packer(board);
    struct Node {
        std::uint64_t key;
        std::uint32_t parent;
        Step step;
        std::uint8_t axis;
        std::uint8_t cost;
    };
    struct Open {
        std::uint32_t priority; // (16 × (clicks + weight × bound)) << 8 | bound
        std::uint32_t node;
        bool operator<(const Open& other) const { return priority > other.priority; }
    };
    // Room for the whole budget up front: mapped pages cost nothing until a search reaches
    // them, and growing by copies would fault every page in again.
    PageVector<Node> nodes;
    nodes.reserve(maxNodes + 4 * maxSolverCells);
    PageVector<Open> openRoom;
    openRoom.reserve(maxNodes + 4 * maxSolverCells);
    std::priority_queue<Open, PageVector<Open>> open(std::less<Open>{}, std::move(openRoom));
    MetPositions met;
    const auto scaledWeight = static_cast<int>(std::lround(16 * weight));
    auto push = [&](std::uint64_t key, std::uint32_t parent, Step step, int cost, int bound) {
        const auto index = static_cast<std::uint32_t>(nodes.size());
        nodes.push_back({key, parent, step, static_cast<std::uint8_t>(axisOf(step)),
                         static_cast<std::uint8_t>(cost)});
        const auto f = static_cast<std::uint32_t>(16 * cost + scaledWeight * bound);
        open.push({f << 8 | static_cast<std::uint32_t>(std::min(bound, 255)), index});
    };
    if (board.isGoal(start)) {
        return std::vector<Step>{};
    }
    struct Child {
        Cells cells;
        Step step;
        std::uint64_t key = 0;
        bool fresh = false;
        GroupDistances::Entries entries;
    };
    // A click moves a line of the blank's row or column: at most this many from a position.
    std::array<Child, 2 * maxSolverCells> children;
    const std::uint64_t startKey = packer.pack(start);
    met.insert(startKey);
    push(startKey, 0, {}, 0, distances.lowerBound(start));
    nodes.back().axis = 0;
    std::optional<std::uint32_t> found;
    for (std::size_t expanded = 0; !open.empty() && !found; ++expanded) {
        if ((expanded & 255) == 0 && stop.stop_requested()) {
            stopped = true;
            return std::nullopt;
        }
        if (nodes.size() >= maxNodes) {
            break;
        }
        const std::uint32_t index = open.top().node;
        open.pop();
        const Node node = nodes[index];
        if (node.cost == 254) {
            continue; // no answer is that long: 16 cells need far fewer clicks
        }
        // The positions one click away, gathered first: their memory (the set of positions
        // met, the tables' entries) is asked for together, then read.
        std::size_t childCt = 0;
        board.forEachClick(packer.unpack(node.key), node.axis, [&](const Cells& next, Step step) {
            Child& child = children[childCt++];
            child.cells = next;
            child.step = step;
            child.key = packer.pack(next);
            met.prefetch(child.key);
        });
        for (std::size_t i = 0; i < childCt; ++i) {
            Child& child = children[i];
            child.fresh = met.insert(child.key);
            if (child.fresh) {
                child.entries = distances.entriesOf(child.cells);
            }
        }
        for (std::size_t i = 0; i < childCt && !found; ++i) {
            const Child& child = children[i];
            if (!child.fresh) {
                continue;
            }
            const int bound = child.entries.bound();
            push(child.key, index, child.step, node.cost + 1, bound);
            // Every solved position has bound 0; the test is only needed there.
            if (bound == 0 && board.isGoal(child.cells)) {
                found = static_cast<std::uint32_t>(nodes.size() - 1);
            }
        }
    }
    if (!found) {
        return std::nullopt;
    }
    return stepsTo(nodes, *found);
}

std::optional<std::vector<Step>> solveSmallBoard(const Board& board,
                                                 const GroupDistances& distances,
                                                 const Cells& start, std::stop_token stop) {
    // Measured on the 4×4 boards: weight 1.5 settles about half the positions within its
    // budget at about 1.05 × the shortest, weight 2 nearly all the rest at about 1.12; the
    // greedier tries are for the last few. A search keeps about 40 bytes a position.
    static constexpr struct {
        double weight;
        std::size_t positions;
    } tries[] = {{1.5, 5000}, {2, 40000}, {3, 60000}, {6, 300000}};
    for (const auto& attempt : tries) {
        bool stopped = false;
        std::optional<std::vector<Step>> steps = searchSmallBoard(
            board, distances, start, attempt.weight, attempt.positions, stop, stopped);
        if (steps || stopped) {
            return steps;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<Step>> searchShortestSmall(const Board& board,
                                                     const GroupDistances& distances,
                                                     const Cells& start, std::size_t maxNodes,
                                                     std::stop_token stop) {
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
            self(self, next, cost + 1, bound, axisOf(step));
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

} // namespace vardello
