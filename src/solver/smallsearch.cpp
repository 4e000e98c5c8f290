// Searches over whole positions of the small boards: see smallsearch.h.
#include "smallsearch.h"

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
// would have no tile). PositionTable keeps a 128-bit key and a value per slot; this search
// needs neither, and its 8-byte slots are three times as many per cache line.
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

// A piece's label in a position: its token and, for a merged piece, which of its cells.
int labelAt(const Board& board, const Cells& cells, int cell) {
    const std::uint8_t token = cells.token[static_cast<std::size_t>(cell)];
    const TokenShape shape = board.tokens[token].shape;
    if (shape != TokenShape::Horizontal && shape != TokenShape::Vertical) {
        return 4 * token;
    }
    const int stride = shape == TokenShape::Horizontal ? 1 : board.colCt;
    int offset = 0;
    for (int c = cell - stride; c >= 0 && cells.token[static_cast<std::size_t>(c)] == token &&
                                (stride != 1 || c / board.colCt == cell / board.colCt);
         c -= stride) {
        ++offset;
    }
    return 4 * token + offset;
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
    if (lookAlikes && alternativesLieApart(*board)) {
        searched = board->tilesApart();
    }
    std::optional<GroupDistances> distances = GroupDistances::of(*searched, budget, stop);
    if (!distances) {
        return std::nullopt;
    }
    SmallSearch search(searched, std::move(*distances));
    if (searched != board) {
        const Cells& goal = board->goals().front();
        const Cells& apartGoal = searched->goals().front();
        search._copies.resize(board->tokens.size());
        search._homeOf.assign(4 * searched->tokens.size(), 0);
        for (int c = 0; c < board->cellCt; ++c) {
            const auto cell = static_cast<std::size_t>(c);
            if (goal.token[cell] > 1 && board->tokens[goal.token[cell]].shape == TokenShape::Unit) {
                search._copies[goal.token[cell]].push_back(apartGoal.token[cell]);
            }
            search._homeOf[static_cast<std::size_t>(labelAt(*searched, apartGoal, c))] =
                static_cast<std::uint8_t>(c);
        }
    }
    return search;
}

// Whether the clicks can take a position of the board with its tiles apart to its solved
// position, as far as the order of its pieces tells: every click is a run of slides, each
// swapping the blank with a tile (or moving a merged piece of n cells, n + 1 of them round), so
// the pieces' order changes its evenness exactly as often as the blank changes the colour of
// its cell on a chessboard.
bool SmallSearch::solvable(const Cells& apart) const {
    const Board& board = *_board;
    std::array<bool, maxSolverCells> seen{};
    int swaps = 0;
    for (int start = 0; start < board.cellCt; ++start) {
        if (seen[static_cast<std::size_t>(start)] || ((board.wallMask() >> start) & 1U) != 0) {
            continue;
        }
        int length = 0;
        for (int c = start; !seen[static_cast<std::size_t>(c)];
             c = _homeOf[static_cast<std::size_t>(labelAt(board, apart, c))]) {
            seen[static_cast<std::size_t>(c)] = true;
            ++length;
        }
        swaps += length - 1;
    }
    const int home = board.goals().front().blank;
    const int colourChanges = (apart.blank % board.colCt + apart.blank / board.colCt +
                               home % board.colCt + home / board.colCt);
    return (swaps + colourChanges) % 2 == 0;
}

// The position with its look-alikes told apart: of the assignments that the clicks can solve,
// the one the tables rate nearest. nullopt when the tables see none of them solvable.
std::optional<Cells> SmallSearch::assign(const Cells& start) const {
    // The cells of each kind with look-alikes, and every order of its copies over them.
    struct Kind {
        std::vector<int> cells;
        std::vector<std::uint8_t> order;
    };
    std::vector<Kind> kinds;
    Cells apart = start;
    for (std::size_t t = 0; t < _copies.size(); ++t) {
        if (_copies[t].size() < 2) {
            continue;
        }
        Kind kind;
        for (int c = 0; c < _board->cellCt; ++c) {
            if (start.token[static_cast<std::size_t>(c)] == t) {
                kind.cells.push_back(c);
            }
        }
        kind.order = _copies[t];
        std::sort(kind.order.begin(), kind.order.end());
        kinds.push_back(std::move(kind));
    }
    std::optional<Cells> best;
    int bestBound = 0;
    int tried = 0;
    // Every combination of orders, up to a few hundred of them (a board of 16 cells with two
    // pairs of look-alikes has four).
    auto tryAll = [&](auto& self, std::size_t k) -> void {
        if (k == kinds.size()) {
            ++tried;
            if (!solvable(apart)) {
                return;
            }
            const int bound = _distances.lowerBound(apart);
            if (bound < 255 && (!best || bound < bestBound)) {
                best = apart;
                bestBound = bound;
            }
            return;
        }
        Kind& kind = kinds[k];
        do {
            for (std::size_t i = 0; i < kind.cells.size(); ++i) {
                apart.token[static_cast<std::size_t>(kind.cells[i])] = kind.order[i];
            }
            self(self, k + 1);
        } while (tried < 720 && std::next_permutation(kind.order.begin(), kind.order.end()));
    };
    tryAll(tryAll, 0);
    return best;
}

std::optional<std::vector<Step>> SmallSearch::solve(const Cells& start,
                                                    std::stop_token stop) const {
    const std::optional<Cells> from = _copies.empty() ? start : assign(start);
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
    for (const auto& attempt : tries) {
        bool stopped = false;
        std::optional<std::vector<Step>> steps = searchWeighted(
            *_board, _distances, *from, attempt.weight, attempt.positions, stop, stopped, room);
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
