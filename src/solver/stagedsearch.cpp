// Stage by stage: see stagedsearch.h.
#include "stagedsearch.h"

#include "pagevector.h"
#include "positiontable.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace vardello {

namespace {

std::size_t at(int cell) {
    return static_cast<std::size_t>(cell);
}

constexpr std::uint8_t wallToken = 1;

// The goal cells in the order the stages fill them.
std::vector<int> fillOrder(const TokenBoard& board, StageOrder order) {
    std::vector<int> cells;
    const int cols = board.colCt;
    const int rows = board.rowCt;
    if (!order.columnsFirst) {
        for (int y = 0; y + 2 < rows; ++y) {
            for (int i = 0; i < cols; ++i) {
                const int x = order.fromFarEnd ? cols - 1 - i : i;
                cells.push_back(y * cols + x);
            }
        }
        for (int x = 0; x < cols; ++x) {
            for (int y = std::max(0, rows - 2); y < rows; ++y) {
                cells.push_back(y * cols + x);
            }
        }
    } else {
        for (int x = 0; x + 2 < cols; ++x) {
            for (int i = 0; i < rows; ++i) {
                const int y = order.fromFarEnd ? rows - 1 - i : i;
                cells.push_back(y * cols + x);
            }
        }
        for (int y = 0; y < rows; ++y) {
            for (int x = std::max(0, cols - 2); x < cols; ++x) {
                cells.push_back(y * cols + x);
            }
        }
    }
    return cells;
}

// Whether the cells of `mask` form a region where tiles can change places freely: connected,
// and still connected without any one of its cells. A cell with a single neighbour (a pocket)
// or a one-cell-wide corridor lets tiles pass only in their order, and most orders are then
// out of reach whatever the search does.
bool isSolidRegion(const TokenBoard& board, std::uint32_t mask) {
    const std::uint32_t all = board.cellCt >= 32 ? ~0U : (1U << board.cellCt) - 1;
    mask &= all;
    auto connected = [&](std::uint32_t region) {
        if (region == 0) {
            return true;
        }
        std::uint32_t reached = region & (~region + 1);
        for (std::uint32_t before = 0; before != reached;) {
            before = reached;
            for (int c = 0; c < board.cellCt; ++c) {
                if (!((reached >> c) & 1U)) {
                    continue;
                }
                const int x = c % board.colCt;
                const int y = c / board.colCt;
                if (x > 0)
                    reached |= (1U << (c - 1)) & region;
                if (x + 1 < board.colCt)
                    reached |= (1U << (c + 1)) & region;
                if (y > 0)
                    reached |= (1U << (c - board.colCt)) & region;
                if (y + 1 < board.rowCt)
                    reached |= (1U << (c + board.colCt)) & region;
            }
        }
        return reached == region;
    };
    if (!connected(mask)) {
        return false;
    }
    for (int c = 0; c < board.cellCt; ++c) {
        if (((mask >> c) & 1U) && !connected(mask & ~(1U << c))) {
            return false;
        }
    }
    return true;
}

// Groups of goal cells, one stage each: a unit tile's cell, or all cells of a merged piece.
// Once few cells are left they form the last group together, searched exactly.
std::vector<std::vector<int>> stageGroups(const Board& board, const Cells& goal, StageOrder order,
                                          int lastGroupCells) {
    std::vector<std::vector<int>> groups;
    std::uint32_t grouped = board.wallMask() | (1U << goal.blank);
    // Pieces still to place (a merged piece counts once): the size of an exact search.
    auto piecesLeft = [&] {
        int count = 0;
        for (int c = 0; c < board.cellCt; ++c) {
            const std::uint8_t token = goal.token[at(c)];
            const bool counted = board.tokens[token].shape == TokenShape::Horizontal
                                     ? c % board.colCt > 0 && goal.token[at(c - 1)] == token
                                     : board.tokens[token].shape == TokenShape::Vertical &&
                                           c >= board.colCt &&
                                           goal.token[at(c - board.colCt)] == token;
            if (!((grouped >> c) & 1U) && !counted) {
                ++count;
            }
        }
        return count;
    };
    for (int cell : fillOrder(board, order)) {
        if ((grouped >> cell) & 1U) {
            continue;
        }
        if (piecesLeft() <= lastGroupCells && isSolidRegion(board, ~grouped | (1U << goal.blank))) {
            std::vector<int> rest;
            for (int c = 0; c < board.cellCt; ++c) {
                if (!((grouped >> c) & 1U)) {
                    rest.push_back(c);
                }
            }
            groups.push_back(rest);
            break;
        }
        const std::uint8_t token = goal.token[at(cell)];
        std::vector<int> group;
        if (board.tokens[token].shape == TokenShape::Unit) {
            group.push_back(cell);
        } else {
            for (int c = 0; c < board.cellCt; ++c) {
                if (goal.token[at(c)] == token) {
                    group.push_back(c);
                }
            }
        }
        for (int c : group) {
            grouped |= 1U << c;
        }
        groups.push_back(group);
    }
    return groups;
}

} // namespace

std::optional<Cells> afterStep(const TokenBoard& board, const Cells& cells, Step step) {
    std::optional<Cells> result;
    board.forEachClick(cells, 0, [&](const Cells& next, Step made) {
        if (!result && made == step) {
            result = next;
        }
    });
    return result;
}

void applySteps(const TokenBoard& board, Cells& cells, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        std::optional<Cells> next = afterStep(board, cells, step);
        if (!next) {
            throw std::logic_error("solver step is not a legal click");
        }
        cells = *next;
    }
}

namespace {

// A position where every piece has a token of its own (its label), so that the stages can tell
// look-alike tiles apart where it matters: kindOf gives each label's token on the real board.
struct LabeledCells {
    TokenBoard board;
    Cells cells;
    std::vector<std::uint8_t> kindOf;
};

LabeledCells labelPieces(const Board& board, const Cells& start) {
    LabeledCells labeled;
    labeled.board.colCt = board.colCt;
    labeled.board.rowCt = board.rowCt;
    labeled.board.cellCt = board.cellCt;
    labeled.board.tokens = {board.tokens[0], board.tokens[wallToken]};
    labeled.kindOf = {0, wallToken};
    labeled.cells = start;
    std::vector<int> mergedLabel(board.tokens.size(), -1);
    for (int c = 0; c < board.cellCt; ++c) {
        const std::uint8_t token = start.token[at(c)];
        if (token <= wallToken) {
            continue;
        }
        const bool merged = board.tokens[token].shape != TokenShape::Unit;
        if (merged && mergedLabel[token] >= 0) {
            labeled.cells.token[at(c)] = static_cast<std::uint8_t>(mergedLabel[token]);
            continue;
        }
        const auto label = static_cast<std::uint8_t>(labeled.board.tokens.size());
        labeled.board.tokens.push_back(board.tokens[token]);
        labeled.kindOf.push_back(token);
        labeled.cells.token[at(c)] = label;
        if (merged) {
            mergedLabel[token] = label;
        }
    }
    return labeled;
}

// Whether the pieces that still move can reach `goal` at all, as far as the blank's parity
// tells. Every click is a chain of one-cell slides, and each slide swaps the blank with one
// cell's content (a merged piece of length L rotates L + 1 cells with the blank L cells away),
// so the parity of the cells' permutation plus the blank's distance never changes. As long
// as two look-alike tiles both still move, swapping them fixes either parity; once the last
// such pair is split, one of the two placements can never be finished.
bool parityAllows(const Board& board, const LabeledCells& now, std::uint32_t locked,
                  const Cells& goal) {
    const int n = board.cellCt;
    std::vector<int> count(board.tokens.size(), 0);
    std::vector<std::uint8_t> loneLabel(board.tokens.size(), 0);
    for (int c = 0; c < n; ++c) {
        const std::uint8_t label = now.cells.token[at(c)];
        if ((locked >> c) & 1U || label <= wallToken) {
            continue;
        }
        const std::uint8_t kind = now.kindOf[label];
        if (board.tokens[kind].shape == TokenShape::Unit) {
            if (++count[kind] > 1) {
                return true; // a pair still moves: parity is free
            }
            loneLabel[kind] = label;
        } else {
            loneLabel[kind] = label;
        }
    }
    // The one goal these pieces can end in: labels at their goal cells.
    std::vector<std::uint8_t> target(at(n));
    for (int c = 0; c < n; ++c) {
        target[at(c)] = (locked >> c) & 1U
                            ? now.cells.token[at(c)]
                            : (goal.token[at(c)] == 0 ? 0 : loneLabel[goal.token[at(c)]]);
        if (goal.token[at(c)] == wallToken) {
            target[at(c)] = now.cells.token[at(c)];
        }
    }
    // Cell contents as (label, offset inside its piece), then the permutation's parity.
    auto itemAt = [&](const auto& tokens, int c) {
        const std::uint8_t label = tokens[at(c)];
        const TokenInfo& info = now.board.tokens[label];
        int offset = 0;
        if (info.shape == TokenShape::Horizontal) {
            for (int p = c - 1;
                 p >= 0 && p / board.colCt == c / board.colCt && tokens[at(p)] == label; --p) {
                ++offset;
            }
        } else if (info.shape == TokenShape::Vertical) {
            for (int p = c - board.colCt; p >= 0 && tokens[at(p)] == label; p -= board.colCt) {
                ++offset;
            }
        }
        return label * 8 + offset;
    };
    std::vector<int> whereNow(256 * 8, -1);
    for (int c = 0; c < n; ++c) {
        whereNow[at(itemAt(now.cells.token, c))] = c;
    }
    std::vector<int> perm(at(n));
    for (int c = 0; c < n; ++c) {
        const int from = whereNow[at(itemAt(target, c))];
        if (from < 0) {
            return true; // not a goal these pieces can form; leave it to the search
        }
        perm[at(c)] = from;
    }
    int parity = 0;
    std::vector<bool> seen(at(n), false);
    for (int c = 0; c < n; ++c) {
        if (seen[at(c)]) {
            continue;
        }
        int length = 0;
        for (int p = c; !seen[at(p)]; p = perm[at(p)]) {
            seen[at(p)] = true;
            ++length;
        }
        parity ^= (length - 1) & 1;
    }
    const int blank = now.cells.blank;
    const int goalBlank = goal.blank;
    parity ^= (std::abs(blank % board.colCt - goalBlank % board.colCt) +
               std::abs(blank / board.colCt - goalBlank / board.colCt)) &
              1;
    return parity == 0;
}

} // namespace

std::optional<std::vector<Step>> searchStage(const Board& board, const Cells& from,
                                             const Cells& goal, const StageGoal& stage,
                                             std::size_t maxNodes, std::stop_token stop,
                                             bool& exhausted) {
    const LabeledCells labeled = labelPieces(board, from);
    return searchLabeledStage(board, labeled.board, labeled.cells, labeled.kindOf, goal, stage, {},
                              maxNodes, stop, exhausted);
}

std::optional<std::vector<Step>>
searchLabeledStage(const Board& board, const TokenBoard& labelBoard, const Cells& from,
                   const std::vector<std::uint8_t>& kindOf, const Cells& goal,
                   const StageGoal& stage, const std::vector<std::pair<int, std::uint8_t>>& pins,
                   std::size_t maxNodes, std::stop_token stop, bool& exhausted) {
    exhausted = false;
    // The reduced board: blank, wall, "any tile", then the kinds the stage places, the tiles
    // pinned to a cell, and the merged pieces that still move (their exact place matters to
    // every move).
    TokenBoard small;
    small.colCt = board.colCt;
    small.rowCt = board.rowCt;
    small.cellCt = board.cellCt;
    small.tokens = {board.tokens[0], board.tokens[wallToken], TokenInfo{TokenShape::Unit, 1}};
    std::vector<std::uint8_t> kindToken(board.tokens.size(), 2);
    std::vector<std::uint8_t> labelToken(labelBoard.tokens.size(), 0xFF);
    auto newToken = [&](TokenInfo info) {
        small.tokens.push_back(info);
        return static_cast<std::uint8_t>(small.tokens.size() - 1);
    };
    std::vector<std::uint8_t> required(at(board.cellCt), 0xFF);
    for (const auto& [cell, label] : pins) {
        labelToken[label] = newToken(labelBoard.tokens[label]);
        required[at(cell)] = labelToken[label];
    }
    for (int c = 0; c < board.cellCt; ++c) {
        const std::uint8_t label = from.token[at(c)];
        if (label > wallToken && labelBoard.tokens[label].shape != TokenShape::Unit &&
            labelToken[label] == 0xFF && !((stage.lockedMask >> c) & 1U)) {
            labelToken[label] = newToken(labelBoard.tokens[label]);
        }
    }
    for (int c : stage.cells) {
        const std::uint8_t kind = goal.token[at(c)];
        if (required[at(c)] != 0xFF) {
            continue;
        }
        if (board.tokens[kind].shape == TokenShape::Unit) {
            if (kindToken[kind] == 2) {
                kindToken[kind] = newToken(board.tokens[kind]);
            }
            required[at(c)] = kindToken[kind];
        } else {
            for (std::size_t label = 0; label < kindOf.size(); ++label) {
                if (kindOf[label] == kind && labelToken[label] != 0xFF) {
                    required[at(c)] = labelToken[label];
                }
            }
        }
    }
    std::vector<int> targetCells;
    for (int c = 0; c < board.cellCt; ++c) {
        if (required[at(c)] != 0xFF) {
            targetCells.push_back(c);
        }
    }
    Cells start = from;
    for (int c = 0; c < board.cellCt; ++c) {
        const std::uint8_t label = from.token[at(c)];
        std::uint8_t token;
        if ((stage.lockedMask >> c) & 1U) {
            token = wallToken;
        } else if (label <= wallToken) {
            token = label;
        } else if (labelToken[label] != 0xFF) {
            token = labelToken[label];
        } else {
            token = kindToken[kindOf[label]];
        }
        start.token[at(c)] = token;
    }
    auto reached = [&](const Cells& cells) {
        return std::all_of(targetCells.begin(), targetCells.end(),
                           [&](int c) { return cells.token[at(c)] == required[at(c)]; });
    };

    const CellPacker packer(board.cellCt, static_cast<int>(small.tokens.size()));
    struct Node {
        PackedCells key;
        std::uint32_t parent;
        Step step;
        std::uint8_t axis; // of the step that led here: 0 none, 1 horizontal, 2 vertical
    };
    if (reached(start)) {
        return std::vector<Step>{};
    }
    PageVector<Node> nodes;
    nodes.reserve(4096);
    PositionTable seen(4096);
    nodes.push_back({packer.pack(start), 0, {}, 0});
    seen.insert(nodes.back().key, 0);
    std::optional<std::uint32_t> found;
    for (std::size_t head = 0; head < nodes.size() && !found; ++head) {
        if ((head & 1023) == 0 && stop.stop_requested()) {
            return std::nullopt;
        }
        const Cells cells = packer.unpack(nodes[head].key);
        small.forEachClick(cells, nodes[head].axis, [&](const Cells& next, Step step) {
            if (found || nodes.size() >= maxNodes) {
                return;
            }
            const PackedCells key = packer.pack(next);
            if (!seen.insert(key, static_cast<std::uint32_t>(nodes.size())).second) {
                return;
            }
            nodes.push_back({key, static_cast<std::uint32_t>(head), step,
                             static_cast<std::uint8_t>(isHorizontal(step.direction) ? 1 : 2)});
            if (reached(next)) {
                found = static_cast<std::uint32_t>(nodes.size() - 1);
            }
        });
        if (nodes.size() >= maxNodes && !found) {
            return std::nullopt;
        }
    }
    if (!found) {
        exhausted = true;
        return std::nullopt;
    }
    return stepsTo(nodes, *found);
}

StagedOutcome solveInStages(const Board& board, const Cells& start, StageOrder order,
                            std::size_t stageNodes, std::stop_token stop) {
    StagedOutcome outcome;
    const Cells& goal = board.goals().front();
    const std::vector<std::vector<int>> groups = stageGroups(board, goal, order, 8);
    LabeledCells labeled = labelPieces(board, start);
    std::uint32_t locked = board.wallMask();
    std::size_t first = 0; // the first group of the current stage
    std::size_t g = 0;
    std::vector<std::pair<int, std::uint8_t>> pins;
    while (g < groups.size()) {
        StageGoal stage;
        stage.lockedMask = locked;
        for (std::size_t k = first; k <= g; ++k) {
            stage.cells.insert(stage.cells.end(), groups[k].begin(), groups[k].end());
            for (int c : groups[k]) {
                stage.lockedMask &= ~(1U << c);
            }
        }
        bool exhausted = false;
        std::optional<std::vector<Step>> steps =
            searchLabeledStage(board, labeled.board, labeled.cells, labeled.kindOf, goal, stage,
                               pins, stageNodes, stop, exhausted);
        if (stop.stop_requested()) {
            outcome.stopped = true;
            return outcome;
        }
        if (!steps) {
            if (first == 0) {
                return outcome; // nothing left to take back in
            }
            pins.clear();
            --first; // the previous group moves again in a bigger stage
            continue;
        }
        LabeledCells after = labeled;
        applySteps(after.board, after.cells, *steps);
        std::uint32_t lockedAfter = locked;
        for (std::size_t k = first; k <= g; ++k) {
            for (int c : groups[k]) {
                lockedAfter |= 1U << c;
            }
        }
        if (pins.empty() && !parityAllows(board, after, lockedAfter, goal)) {
            // The stage put the wrong one of the last look-alike pair home: pin its twin there.
            for (int c : stage.cells) {
                const std::uint8_t kind = goal.token[at(c)];
                if (board.tokens[kind].shape != TokenShape::Unit) {
                    continue;
                }
                for (int r = 0; r < board.cellCt; ++r) {
                    const std::uint8_t label = after.cells.token[at(r)];
                    if (!((lockedAfter >> r) & 1U) && label > wallToken &&
                        after.kindOf[label] == kind) {
                        pins.emplace_back(c, label);
                        break;
                    }
                }
                if (!pins.empty()) {
                    break;
                }
            }
            if (!pins.empty()) {
                continue;
            }
        }
        pins.clear();
        labeled = std::move(after);
        outcome.steps.insert(outcome.steps.end(), steps->begin(), steps->end());
        locked = lockedAfter;
        ++g;
        first = g;
    }
    Cells cells = start;
    applySteps(board, cells, outcome.steps);
    outcome.solved = board.isSolved(cells);
    return outcome;
}

} // namespace vardello
