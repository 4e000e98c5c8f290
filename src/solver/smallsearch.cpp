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
};

// Best-first on clicks made + weight × the tables' bound: weights near 1 give answers near the
// shortest, larger ones get there sooner with longer answers. Positions met before are not
// opened again. nullopt when not found within `maxNodes` positions or stopped (`stopped` tells
// which).
std::optional<std::vector<Step>> searchWeighted(const Board& board, const GroupDistances& distances,
                                                const Cells& start, double weight,
                                                std::size_t maxNodes, std::stop_token stop,
                                                bool& stopped, SearchRoom& room) {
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
            if (bound == GroupDistances::unreached) {
                continue; // solved from nowhere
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
    std::shared_ptr<const Board> searched = board;
    std::shared_ptr<const LookAlikes> apart;
    if (lookAlikes && alternativesLieApart(*board)) {
        apart = std::make_shared<LookAlikes>(board);
        searched = apart->apart();
    }
    std::optional<GroupDistances> distances = GroupDistances::of(*searched, budget, stop);
    if (!distances) {
        return std::nullopt;
    }
    SmallSearch search(searched, std::move(*distances));
    if (apart) {
        search._gameDistances = GroupDistances::of(*board, budget, stop);
        if (!search._gameDistances) {
            return std::nullopt;
        }
        search._game = board;
    }
    search._lookAlikes = std::move(apart);
    return search;
}

std::optional<std::vector<Step>> SmallSearch::solve(const Cells& start,
                                                    std::stop_token stop) const {
    const std::optional<Cells> from =
        !_lookAlikes ? start : _lookAlikes->assign(start, [this](const Cells& apart) {
            const int bound = _distances.lowerBound(apart);
            return bound < GroupDistances::unreached ? bound : -1;
        });
    // A table that never reached the position's group proves that no clicks solve it (where
    // fixed tiles leave pockets, or on part of a larger board).
    if (!from || _distances.lowerBound(*from) == GroupDistances::unreached) {
        return std::nullopt;
    }
    // Measured on the catalogue's 4×4 boards: weight 1.3 settles most positions within its
    // budget at about 1.03 × the shortest, weight 1.7 most of the rest; the greedier tries are
    // for the last few. Answers come at about 1.06 × the shortest on average, 1.15 at worst per
    // board, and 95 in 100 within 20 ms. A search keeps about 40 bytes a position.
    static constexpr struct {
        double weight;
        std::size_t positions;
    } tries[] = {{1.3, 10000}, {1.7, 30000}, {2.5, 60000}, {6, 300000}};
    SearchRoom room;
    std::optional<std::vector<Step>> steps;
    for (const auto& attempt : tries) {
        bool stopped = false;
        steps = searchWeighted(*_board, _distances, *from, attempt.weight, attempt.positions, stop,
                               stopped, room);
        if (stopped) {
            return std::nullopt;
        }
        if (steps) {
            break;
        }
    }
    if (_gameDistances) {
        bool stopped = false;
        std::optional<std::vector<Step>> direct =
            searchWeighted(*_game, *_gameDistances, start, tries[0].weight, tries[0].positions,
                           stop, stopped, room);
        if (stopped) {
            return std::nullopt;
        }
        if (direct && (!steps || direct->size() < steps->size())) {
            steps = std::move(direct);
        }
    }
    return steps;
}

} // namespace vardello
