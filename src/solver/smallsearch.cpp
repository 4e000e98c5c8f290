// Searches over whole positions of the small boards: see smallsearch.h.
#include "smallsearch.h"

#include "lookalikes.h"

#include "pagevector.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace vardello {

namespace {

int axisOf(Step step) {
    return isHorizontal(step.direction) ? 1 : 2;
}

// A position of a board of up to 16 open cells in 64 bits, four a cell; fixed tiles take no
// room. Those cells hold at most 15 pieces, so with the blank as 0 every token fits.
class SmallKey {
public:
    explicit SmallKey(const Board& board) {
        for (int c = 0; c < board.cellCt; ++c) {
            if ((board.wallMask() >> c & 1U) != 0) {
                _walls.token[static_cast<std::size_t>(c)] = 1;
            } else {
                _open[static_cast<std::size_t>(_openCt++)] = static_cast<std::uint8_t>(c);
            }
        }
    }

    std::uint64_t pack(const Cells& cells) const {
        std::uint64_t key = 0;
        for (int i = _openCt; i-- > 0;) {
            const std::uint8_t token = cells.token[_open[static_cast<std::size_t>(i)]];
            key = key << 4 | (token == 0 ? 0U : token - 1U);
        }
        return key;
    }
    Cells unpack(std::uint64_t key) const {
        Cells cells = _walls;
        for (int i = 0; i < _openCt; ++i, key >>= 4) {
            const auto value = static_cast<std::uint8_t>(key & 15);
            const std::uint8_t c = _open[static_cast<std::size_t>(i)];
            if (value != 0) {
                cells.token[c] = static_cast<std::uint8_t>(value + 1);
            } else {
                cells.blank = c;
            }
        }
        return cells;
    }

private:
    std::array<std::uint8_t, maxSolverCells> _open{};
    int _openCt = 0;
    Cells _walls; // the fixed tiles, every other cell blank
};

// The positions a search has met, open addressing on their keys (no position packs to 0: it
// would have no tile). 8-byte slots, and only the key: several a cache line.
class MetPositions {
public:
    MetPositions() : _slots(std::size_t{1} << 14, 0), _mask(_slots.size() - 1) {}

    void clear() {
        std::fill(_slots.begin(), _slots.end(), 0);
        _size = 0;
    }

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

// The memory of the searches of one question, kept from one try to the next. Each try takes
// room for its whole budget up front, a megabyte at least: mapped, it goes back to the system
// with the search (heap blocks would stay with the game), pages never reached cost nothing, and
// growing by copies would touch every page again.
struct SearchRoom {
    PageVector<Node> nodes;
    PageVector<Open> open; // a heap, best first
    MetPositions met;
    // Where a search ran out of positions: clicks made + weight × bound of the best position
    // left, in sixteenths.
    std::uint32_t frontier = 0;
};

// Best-first on clicks made + weight × the tables' bound: weights near 1 give answers near the
// shortest, larger ones get there sooner with longer answers. Positions met before are not
// opened again, nor those the bound shows cannot be solved in fewer than `shorterThan` clicks.
// nullopt when not found within `maxNodes` positions or stopped (`stopped` tells which).
std::optional<std::vector<Step>> searchWeighted(const Board& board, const GroupDistances& distances,
                                                const Cells& start, double weight,
                                                std::size_t maxNodes, std::stop_token stop,
                                                bool& stopped, SearchRoom& room, int shorterThan) {
    stopped = false;
    if (board.isGoal(start)) {
        return std::vector<Step>{};
    }
    const SmallKey packer(board);
    PageVector<Node>& nodes = room.nodes;
    PageVector<Open>& open = room.open;
    MetPositions& met = room.met;
    constexpr std::size_t megabyte = std::size_t{1} << 20;
    nodes.clear();
    nodes.reserve(std::max(maxNodes + 2 * maxSolverCells, megabyte / sizeof(Node)));
    open.clear();
    open.reserve(std::max(maxNodes + 2 * maxSolverCells, megabyte / sizeof(Open)));
    met.clear();
    room.frontier = ~std::uint32_t{0};
    const auto scaledWeight = static_cast<int>(std::lround(16 * weight));
    auto push = [&](std::uint64_t key, std::uint32_t parent, Step step, int cost, int bound) {
        const auto index = static_cast<std::uint32_t>(nodes.size());
        nodes.push_back({key, parent, step, static_cast<std::uint8_t>(axisOf(step)),
                         static_cast<std::uint8_t>(cost)});
        const auto f = static_cast<std::uint32_t>(16 * cost + scaledWeight * bound);
        open.push_back({f << 8 | static_cast<std::uint32_t>(std::min(bound, 255)), index});
        std::push_heap(open.begin(), open.end());
    };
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
        if ((expanded & 63) == 0 && stop.stop_requested()) {
            stopped = true;
            return std::nullopt;
        }
        if (nodes.size() >= maxNodes) {
            room.frontier = open.front().priority >> 8;
            break;
        }
        std::pop_heap(open.begin(), open.end());
        const std::uint32_t index = open.back().node;
        open.pop_back();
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
            if (bound == GroupDistances::unreached || node.cost + 1 + bound >= shorterThan) {
                continue; // solved from nowhere, or not in fewer clicks than an answer in hand
            }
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

// Look-alikes, or cells the blank may end on, this many cells apart or more (along rows and
// columns) send the tables' bounds different ways; the quilts' look-alikes lie two apart.
constexpr int farApart = 3;

// Tiles apart, a search for each solved position: the plus-sign designs have two.
constexpr std::size_t maxApartGoals = 4;

int cellsApart(const Board& board, int a, int b) {
    return std::abs(a % board.colCt - b % board.colCt) +
           std::abs(a / board.colCt - b / board.colCt);
}

bool alternativesLieApart(const Board& board) {
    const std::vector<Cells>& goals = board.goals();
    for (const Cells& goal : goals) {
        if (cellsApart(board, goal.blank, goals.front().blank) >= farApart) {
            return true;
        }
    }
    const Cells& goal = goals.front();
    for (int a = 0; a < board.cellCt; ++a) {
        for (int b = a + 1; b < board.cellCt; ++b) {
            const std::uint8_t token = goal.token[static_cast<std::size_t>(a)];
            if (token > 1 && board.tokens[token].shape == TokenShape::Unit &&
                goal.token[static_cast<std::size_t>(b)] == token &&
                cellsApart(board, a, b) >= farApart) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::optional<SmallSearch> SmallSearch::of(std::shared_ptr<const Board> board,
                                           GroupDistances::Budget budget, std::stop_token stop) {
    // Telling tiles apart commits to one solved position: the clicks reach it from every
    // position only if swapping two look-alikes can make up for the choice.
    bool lookAlikes = false;
    for (std::size_t t = 2; t < board->tokens.size() && !lookAlikes; ++t) {
        lookAlikes = board->tokens[t].shape == TokenShape::Unit &&
                     std::count(board->goals().front().token.begin(),
                                board->goals().front().token.begin() + board->cellCt, t) > 1;
    }
    if (std::popcount(board->cellMask() & ~board->wallMask()) > 16) {
        return std::nullopt; // positions are packed four bits a cell into 64
    }
    const bool apart =
        lookAlikes && alternativesLieApart(*board) && board->goals().size() <= maxApartGoals;
    std::optional<GroupDistances> distances;
    if (!apart) {
        distances = GroupDistances::of(*board, budget, stop);
        if (!distances) {
            return std::nullopt;
        }
    }
    SmallSearch search(board, distances ? std::move(*distances) : GroupDistances{});
    if (apart) {
        for (std::size_t goal = 0; goal < board->goals().size(); ++goal) {
            auto alike = std::make_shared<LookAlikes>(board, goal);
            std::optional<GroupDistances> tables =
                GroupDistances::of(*alike->apart(), budget, stop);
            if (!tables) {
                return std::nullopt;
            }
            search._aparts.push_back({std::move(alike), std::move(*tables)});
        }
    }
    return search;
}

// A search's tries, from careful weights to greedy ones, each with a budget of positions.
// Measured on the catalogue's 4×4 boards: weight 1.3 settles most positions within its budget at
// about 1.03 × the shortest, weight 1.7 most of the rest; the greedier tries are for the last
// few. A search keeps about 40 bytes a position.
struct Try {
    double weight;
    std::size_t positions;
};
constexpr Try tries[] = {{1.3, 10000}, {1.7, 30000}, {2.5, 60000}, {6, 300000}};

// Tiles apart, the second try's weight towards the solved positions not tried on: a look for a
// shorter answer than the one in hand, where that is more than 13/8 of their bound.
constexpr Try shorterTry = {1.7, 10000};

std::optional<std::vector<Step>> SmallSearch::solve(const Cells& start,
                                                    std::stop_token stop) const {
    SearchRoom room;
    std::optional<std::vector<Step>> best;
    // One try on `board`; the answer is kept if it is the shortest yet. False when stopped.
    auto attempt = [&](const Board& board, const GroupDistances& distances, const Cells& from,
                       const Try& at) {
        const int shorterThan = best ? static_cast<int>(best->size()) : 255;
        // A table that never reached the position's group proves that no clicks solve it
        // (where fixed tiles leave pockets, or on part of a larger board).
        if (distances.lowerBound(from) >= std::min<int>(shorterThan, GroupDistances::unreached)) {
            room.frontier = ~std::uint32_t{0};
            return true;
        }
        bool stopped = false;
        std::optional<std::vector<Step>> steps = searchWeighted(
            board, distances, from, at.weight, at.positions, stop, stopped, room, shorterThan);
        if (steps) {
            best = std::move(steps);
        }
        return !stopped;
    };
    if (_aparts.empty()) {
        for (const Try& at : tries) {
            if (!attempt(*_board, _distances, start, at)) {
                return std::nullopt;
            }
            if (best) {
                break;
            }
        }
        return best;
    }
    // Tiles apart, a search towards each solved position (the plus-sign designs: the blank at
    // either end), since the nearest by the bound is often not the nearest by clicks: measured
    // on Level 1's, 43 clicks towards the one the bound rates nearer where 31 do towards the
    // other. The careful try runs towards each of them, the shortest answer taken. If none
    // finds one, the other tries go towards the one whose careful try came nearest (the best
    // clicks + weight × bound it had left), and the others get one short look for a shorter
    // answer. Measured on the plus-sign designs: answers 1.00-1.07 × the shortest on average per
    // design and none over 1.19 (towards one solved position: up to 1.15 and 1.48), 95 in 100
    // within 20 ms.
    std::vector<std::optional<Cells>> froms;
    for (const Apart& apart : _aparts) {
        froms.push_back(apart.lookAlikes->assign(start, [&apart](const Cells& cells) {
            const int bound = apart.distances.lowerBound(cells);
            return bound < GroupDistances::unreached ? bound : -1;
        }));
    }
    // The nearest by the bound first: its answer bounds the others' searches.
    std::vector<std::size_t> order;
    for (std::size_t a = 0; a < _aparts.size(); ++a) {
        if (froms[a]) {
            order.push_back(a);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return _aparts[a].distances.lowerBound(*froms[a]) <
               _aparts[b].distances.lowerBound(*froms[b]);
    });
    std::optional<std::size_t> nearest;
    std::uint32_t nearestFrontier = ~std::uint32_t{0};
    for (std::size_t a : order) {
        if (!attempt(*_aparts[a].lookAlikes->apart(), _aparts[a].distances, *froms[a], tries[0])) {
            return std::nullopt;
        }
        if (!best && room.frontier < nearestFrontier) {
            nearest = a;
            nearestFrontier = room.frontier;
        }
    }
    if (best || !nearest) {
        return best;
    }
    const Apart& apart = _aparts[*nearest];
    for (std::size_t t = 1; t < std::size(tries) && !best; ++t) {
        if (!attempt(*apart.lookAlikes->apart(), apart.distances, *froms[*nearest], tries[t])) {
            return std::nullopt;
        }
    }
    for (std::size_t a : order) {
        if (a != *nearest &&
            (!best || 8 * best->size() > 13 * static_cast<std::size_t>(
                                                  _aparts[a].distances.lowerBound(*froms[a]))) &&
            !attempt(*_aparts[a].lookAlikes->apart(), _aparts[a].distances, *froms[a],
                     shorterTry)) {
            return std::nullopt;
        }
    }
    return best;
}

} // namespace vardello
