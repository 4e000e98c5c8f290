// Best-first search over the whole board: see wholesearch.h.
#include "wholesearch.h"

#include "pagevector.h"
#include "positiontable.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <queue>

namespace vardello {

namespace {

std::size_t at(int cell) {
    return static_cast<std::size_t>(cell);
}

// Tokens 0 (blank) and 1 (wall) come before the pieces, so loops over pieces start at 2. Stored
// distances stop at 254, which keeps 255 free to mean that the walk never got there.
constexpr std::uint8_t wallToken = 1;
constexpr std::uint8_t unreached = 255;
// Tables stay small: (cells × cells × merged placements) bytes per kind of tile.
constexpr int maxConfigs = 256;

} // namespace

// Each table is filled breadth first from the positions with the tracked tile already home,
// outwards. The clicks counted away from home are later read as clicks towards it, which relies on
// one click being undone by one click.
std::optional<TileDistances> TileDistances::of(const Board& board, std::stop_token stop) {
    TileDistances tables;
    // Only a pointer is kept and the estimates read through it, so the board must outlive the
    // tables.
    tables._board = &board;
    const Cells& goal = board.goals().front();
    const int n = board.cellCt;
    for (std::size_t t = 2; t < board.tokens.size(); ++t) {
        const TokenInfo& info = board.tokens[t];
        if (info.shape != TokenShape::Horizontal && info.shape != TokenShape::Vertical) {
            continue;
        }
        Merged piece{static_cast<std::uint8_t>(t), info.shape == TokenShape::Horizontal, 0, 0,
                     info.shape == TokenShape::Horizontal ? 1 : board.colCt};
        for (int c = 0; c < n; ++c) {
            if (goal.token[at(c)] == t) {
                piece.line = piece.horizontal ? c / board.colCt : c % board.colCt;
                piece.home = piece.horizontal ? c % board.colCt : c / board.colCt;
                break;
            }
        }
        tables._merged.push_back(piece);
        const int span = piece.horizontal ? board.colCt : board.rowCt;
        // A piece of length 2 on a line of 5 has 4 offsets. Four such pieces give 256 placements
        // and still pass; a fifth makes 1024 and ends the build. Testing after each factor also
        // keeps the product from growing far.
        tables._configCt *= span - info.length + 1;
        if (tables._configCt > maxConfigs) {
            return std::nullopt;
        }
    }
    const int configs = tables._configCt;

    // The reduced board: blank, wall, any tile, the tracked tile, then the merged pieces.
    TokenBoard small;
    small.colCt = board.colCt;
    small.rowCt = board.rowCt;
    small.cellCt = n;
    small.tokens = {board.tokens[0], board.tokens[wallToken], TokenInfo{TokenShape::Unit, 1},
                    TokenInfo{TokenShape::Unit, 1}};
    for (const Merged& piece : tables._merged) {
        small.tokens.push_back(board.tokens[piece.token]);
    }
    constexpr std::uint8_t trackedToken = 3;
    auto lengthOf = [&](std::size_t m) {
        return static_cast<int>(board.tokens[tables._merged[m].token].length);
    };
    // The merged pieces placed for one index (mixed radix over their offsets); false when they
    // overlap each other or a wall.
    auto placeMerged = [&](int index, Cells& cells) {
        // Open cells start as token 2 (any tile), so a cell that is no longer 2 below holds a wall
        // or a merged piece placed earlier.
        for (int c = 0; c < n; ++c) {
            cells.token[at(c)] = (board.wallMask() >> c) & 1U ? wallToken : 2;
        }
        for (std::size_t m = 0; m < tables._merged.size(); ++m) {
            const Merged& piece = tables._merged[m];
            const int span = piece.horizontal ? board.colCt : board.rowCt;
            const int positions = span - lengthOf(m) + 1;
            // The first piece is the lowest digit. With two pieces of 4 offsets each, index 6 puts
            // the first at offset 2 and the second at offset 1; `indexOf` and `mergedIndex` must
            // count in the same order to get 2 + 1 × 4 = 6 back.
            const int offset = index % positions;
            index /= positions;
            const int startCell = piece.horizontal ? piece.line * board.colCt + offset
                                                   : offset * board.colCt + piece.line;
            for (int i = 0; i < lengthOf(m); ++i) {
                const int c = startCell + i * piece.stride;
                if (cells.token[at(c)] != 2) {
                    return false;
                }
                cells.token[at(c)] = static_cast<std::uint8_t>(4 + m);
            }
        }
        return true;
    };
    // The slot of a reduced position: tile cell first, then blank, then merged index. With 25
    // cells and 16 placements, tile 7, blank 3 and merged index 6 give (7 × 25 + 3) × 16 + 6 =
    // 2854. `estimate` repeats this formula, so the two must change together.
    auto indexOf = [&](const Cells& cells) {
        int tracked = 0;
        for (int c = 0; c < n; ++c) {
            if (cells.token[at(c)] == trackedToken) {
                tracked = c;
                break;
            }
        }
        int mergedIndex = 0;
        int radix = 1;
        for (std::size_t m = 0; m < tables._merged.size(); ++m) {
            const Merged& piece = tables._merged[m];
            const int span = piece.horizontal ? board.colCt : board.rowCt;
            int offset = 0;
            for (int i = 0; i < span; ++i) {
                const int c =
                    piece.horizontal ? piece.line * board.colCt + i : i * board.colCt + piece.line;
                if (cells.token[at(c)] == 4 + m) {
                    offset = i;
                    break;
                }
            }
            mergedIndex += offset * radix;
            radix *= span - lengthOf(m) + 1;
        }
        return (static_cast<std::size_t>(tracked) * at(n) + cells.blank) * at(configs) +
               at(mergedIndex);
    };

    tables._distance.resize(board.tokens.size());
    tables._homeOf.assign(board.tokens.size(), 0);
    // One bit per cell: look-alikes share a mask with several bits set, and cell numbers must stay
    // below 32.
    for (int c = 0; c < n; ++c) {
        tables._homeOf[goal.token[at(c)]] |= 1U << c;
    }
    // Kinds that are not units keep an empty table, which is how `estimate` knows to pass over
    // them.
    for (std::size_t kind = 2; kind < board.tokens.size(); ++kind) {
        if (board.tokens[kind].shape != TokenShape::Unit) {
            continue;
        }
        if (stop.stop_requested()) {
            return std::nullopt;
        }
        std::vector<std::uint8_t>& distance = tables._distance[kind];
        distance.assign(at(n) * at(n) * at(configs), unreached);
        std::vector<Cells> queue;
        // The walk starts from every placement at once: the tile on any goal cell of its kind, the
        // blank on any other free cell, the merged pieces anywhere they fit. A tile with
        // look-alikes is therefore measured to whichever of their goal cells is nearest.
        for (int m = 0; m < configs; ++m) {
            Cells base;
            if (!placeMerged(m, base)) {
                continue;
            }
            for (int tile = 0; tile < n; ++tile) {
                if (goal.token[at(tile)] != kind || base.token[at(tile)] != 2) {
                    continue;
                }
                for (int blank = 0; blank < n; ++blank) {
                    if (blank == tile || base.token[at(blank)] != 2) {
                        continue;
                    }
                    Cells cells = base;
                    cells.token[at(tile)] = trackedToken;
                    cells.token[at(blank)] = 0;
                    cells.blank = static_cast<std::uint8_t>(blank);
                    distance[indexOf(cells)] = 0;
                    queue.push_back(cells);
                }
            }
        }
        for (std::size_t head = 0; head < queue.size(); ++head) {
            // A copy, because `push_back` below may move the queue's storage while this position
            // is still being expanded.
            const Cells cells = queue[head];
            const std::uint8_t d = distance[indexOf(cells)];
            small.forEachClick(cells, 0, [&](const Cells& next, Step) {
                std::uint8_t& slot = distance[indexOf(next)];
                if (slot == unreached) {
                    // Capped at 254, so that a position reached by a very long way is not taken
                    // for one never reached and queued again.
                    slot = static_cast<std::uint8_t>(std::min(254, d + 1));
                    queue.push_back(next);
                }
            });
        }
    }
    return tables;
}

// The same numbering as in the build, read from the full board's tokens instead of the reduced
// ones.
int TileDistances::mergedIndex(const Cells& cells) const {
    int index = 0;
    int radix = 1;
    for (const Merged& piece : _merged) {
        const int length = _board->tokens[piece.token].length;
        const int span = piece.horizontal ? _board->colCt : _board->rowCt;
        for (int i = 0; i < span; ++i) {
            const int c =
                piece.horizontal ? piece.line * _board->colCt + i : i * _board->colCt + piece.line;
            if (cells.token[at(c)] == piece.token) {
                index += i * radix;
                break;
            }
        }
        radix *= span - length + 1;
    }
    return index;
}

int TileDistances::estimate(const Cells& cells, std::uint32_t targets) const {
    const int n = _board->cellCt;
    const std::size_t m = at(mergedIndex(cells));
    int sum = 0;
    for (const Merged& piece : _merged) {
        // `targets` selects whole kinds, not single tiles. If a kind is at home in cells 3 and 9
        // and only 3 is a target, every tile of that kind still counts.
        if ((_homeOf[piece.token] & targets) == 0) {
            continue;
        }
        const int span = piece.horizontal ? _board->colCt : _board->rowCt;
        for (int i = 0; i < span; ++i) {
            const int c =
                piece.horizontal ? piece.line * _board->colCt + i : i * _board->colCt + piece.line;
            if (cells.token[at(c)] == piece.token) {
                // Each cell away from home counts as two clicks: offset 3 with home 1 adds 4.
                sum += 2 * std::abs(i - piece.home);
                break;
            }
        }
    }
    for (int c = 0; c < n; ++c) {
        const std::vector<std::uint8_t>& table = _distance[cells.token[at(c)]];
        if (table.empty() || (_homeOf[cells.token[at(c)]] & targets) == 0) {
            continue;
        }
        const std::uint8_t d = table[(at(c) * at(n) + cells.blank) * at(_configCt) + m];
        // A tile with no way home adds a flat 100, so the position sinks in the queue but is not
        // discarded.
        sum += d == unreached ? 100 : d;
    }
    return sum;
}

namespace {

// Best first on costScale × clicks + estimate(position), ties to the lower estimate.
template <typename Estimate>
std::optional<std::vector<Step>>
bestFirst(const Board& board, const Cells& start, std::uint32_t targets, std::size_t maxNodes,
          int costScale, Estimate&& estimate, std::stop_token stop, bool& stopped) {
    stopped = false;
    // A board too large for packed keys gives the same answer as a search that found nothing, with
    // `stopped` left false.
    if (!CellPacker::fits(board.cellCt, static_cast<int>(board.tokens.size()))) {
        return std::nullopt;
    }
    const CellPacker packer(board.cellCt, static_cast<int>(board.tokens.size()));
    struct Node {
        PackedCells key;
        std::uint32_t parent;
        Step step;
        std::uint8_t axis;
        std::uint16_t cost;
    };
    struct Open {
        std::uint32_t priority; // f, then h, packed
        std::uint32_t node;
        // Reversed, because `std::priority_queue` hands out its largest element and the search
        // wants the lowest priority value.
        bool operator<(const Open& other) const { return priority > other.priority; }
    };
    PageVector<Node> nodes;
    nodes.reserve(4096);
    PositionTable seen(4096);
    std::priority_queue<Open, PageVector<Open>> open;
    auto push = [&](const Cells& cells, std::uint32_t parent, Step step, std::uint8_t axis,
                    int cost) {
        const int h = estimate(cells);
        const auto index = static_cast<std::uint32_t>(nodes.size());
        nodes.push_back({packer.pack(cells), parent, step, axis, static_cast<std::uint16_t>(cost)});
        const int f = costScale * cost + h;
        // The estimate takes the low 12 bits and f the bits above, so f must stay below 2^20. With
        // f 37 and h 12 the value is 37 × 4096 + 12 = 151564, which goes before f 37 with h 13 and
        // before anything with f 38.
        open.push(
            {static_cast<std::uint32_t>(f) << 12 | static_cast<std::uint32_t>(std::min(h, 4095)),
             index});
    };
    const std::uint32_t all = board.cellMask();
    const bool allTargets = (targets & all) == all;
    const Cells& goal = board.goals().front();
    // Compares target cells with the first goal only. `t &= t - 1` clears the lowest set bit, so a
    // mask of binary 1010 visits cell 1, then cell 3.
    auto reached = [&](const Cells& cells) {
        for (std::uint32_t t = targets & all; t != 0; t &= t - 1) {
            const auto c = at(std::countr_zero(t));
            if (cells.token[c] != goal.token[c]) {
                return false;
            }
        }
        return true;
    };
    // The start is node 0 and names itself as parent; axis 0 means that no click led here.
    push(start, 0, {}, 0, 0);
    seen.insert(nodes.back().key, 0);
    std::optional<std::uint32_t> found;
    for (std::size_t expanded = 0; !open.empty() && !found; ++expanded) {
        if ((expanded & 255) == 0 && stop.stop_requested()) {
            stopped = true;
            return std::nullopt;
        }
        // Tested before the next position is taken out, so a solved position still waiting in the
        // queue is not noticed once the limit is reached. One expansion may carry the count
        // somewhat past `maxNodes`.
        if (nodes.size() >= maxNodes) {
            break;
        }
        const std::uint32_t index = open.top().node;
        open.pop();
        const Cells cells = packer.unpack(nodes[index].key);
        if (allTargets ? board.isGoal(cells) : reached(cells)) {
            found = index;
            break;
        }
        const int cost = nodes[index].cost + 1;
        board.forEachClick(cells, nodes[index].axis, [&](const Cells& next, Step step) {
            const PackedCells key = packer.pack(next);
            // The index stored is the one `push` is about to assign, so the insert has to come
            // first. The first way to a position is final: a shorter one found later is dropped,
            // and costs and parents never change.
            if (!seen.insert(key, static_cast<std::uint32_t>(nodes.size())).second) {
                return;
            }
            push(next, index, step, isHorizontal(step.direction) ? 1 : 2, cost);
        });
    }
    if (!found) {
        return std::nullopt;
    }
    return stepsTo(nodes, *found);
}

} // namespace

std::optional<std::vector<Step>> searchWholeBoard(const Board& board, const TileDistances& guide,
                                                  const Cells& start, std::uint32_t targets,
                                                  std::size_t maxNodes, int weight,
                                                  std::stop_token stop, bool& stopped) {
    // A click weighs 1 against `weight` times the estimate: 10 clicks and an estimate of 20 at
    // weight 3 give 70. At weight 0 only the clicks count, which makes the search breadth first.
    return bestFirst(
        board, start, targets, maxNodes, 1,
        [&](const Cells& cells) { return weight * guide.estimate(cells, targets); }, stop, stopped);
}

int groupGuideSum(const std::vector<GroupDistances>& guides, const Cells& cells) {
    int sum = 0;
    for (const GroupDistances& guide : guides) {
        sum += guide.entriesOf(cells).sum();
    }
    return sum;
}

std::optional<std::vector<Step>> searchWithGroups(const Board& board,
                                                  const std::vector<GroupDistances>& guides,
                                                  const Cells& start, std::size_t maxNodes,
                                                  int care, std::stop_token stop, bool& stopped) {
    // With two sets and `care` 0, a click that lowers both sums by one leaves the priority
    // unchanged (+2 − 2); with `care` 1 it rises by one, so long ways fall behind sooner.
    return bestFirst(
        board, start, board.cellMask(), maxNodes, static_cast<int>(guides.size()) + care,
        [&](const Cells& cells) { return groupGuideSum(guides, cells); }, stop, stopped);
}

} // namespace vardello
