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

std::optional<std::vector<Step>>
searchLabeledStage(const Board& board, const TokenBoard& labelBoard, const Cells& from,
                   const std::vector<std::uint8_t>& kindOf, const Cells& goal,
                   const StageGoal& stage, const std::vector<std::pair<int, std::uint8_t>>& pins,
                   std::size_t maxNodes, int weight, std::stop_token stop, bool& exhausted) {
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
    // The guide: how far each target's nearest fitting tile has to go round the walls, plus
    // how far the blank has to go to the nearest of those tiles. Tiles move with the blank, and
    // a click moves a whole line, so this only guides; it is no bound.
    const int n = board.cellCt;
    std::vector<std::uint8_t> distance(at(n * n), 64);
    for (int source = 0; source < n; ++source) {
        if (start.token[at(source)] == wallToken) {
            continue;
        }
        std::uint8_t* row = &distance[at(source * n)];
        int queue[maxSolverCells];
        int queued = 0;
        row[source] = 0;
        queue[queued++] = source;
        for (int head = 0; head < queued; ++head) {
            const int c = queue[head];
            const int x = c % board.colCt;
            const int y = c / board.colCt;
            for (int near :
                 {x > 0 ? c - 1 : -1, x + 1 < board.colCt ? c + 1 : -1,
                  y > 0 ? c - board.colCt : -1, y + 1 < board.rowCt ? c + board.colCt : -1}) {
                if (near >= 0 && start.token[at(near)] != wallToken && row[near] == 64) {
                    row[near] = static_cast<std::uint8_t>(row[c] + 1);
                    queue[queued++] = near;
                }
            }
        }
    }
    auto estimate = [&](const Cells& cells) {
        int sum = 0;
        int blankWay = 64;
        for (int c : targetCells) {
            const std::uint8_t token = required[at(c)];
            if (cells.token[at(c)] == token) {
                continue;
            }
            int best = 64;
            int bestCell = c;
            for (int p = 0; p < n; ++p) {
                if (cells.token[at(p)] == token && distance[at(p * n + c)] < best) {
                    best = distance[at(p * n + c)];
                    bestCell = p;
                }
            }
            sum += best;
            blankWay = std::min<int>(blankWay, distance[at(cells.blank * n + bestCell)]);
        }
        return sum == 0 ? 0 : sum + blankWay - 1;
    };

    const CellPacker packer(board.cellCt, static_cast<int>(small.tokens.size()));
    struct Node {
        PackedCells key;
        std::uint32_t parent;
        Step step;
        std::uint8_t axis; // of the step that led here: 0 none, 1 horizontal, 2 vertical
        std::uint16_t cost;
    };
    if (estimate(start) == 0) {
        return std::vector<Step>{};
    }
    // Best first on cost + weight × guide, the open positions in one bucket per priority, the
    // newest first within a bucket (it goes deeper where the guide is flat).
    PageVector<Node> nodes;
    nodes.reserve(4096);
    PositionTable seen(4096);
    std::vector<std::vector<std::uint32_t>> open;
    std::size_t lowest = 0;
    nodes.push_back({packer.pack(start), 0, {}, 0, 0});
    seen.insert(nodes.back().key, 0);
    open.resize(1);
    open[0].push_back(0);
    std::optional<std::uint32_t> found;
    for (std::size_t expanded = 0; !found; ++expanded) {
        while (lowest < open.size() && open[lowest].empty()) {
            ++lowest;
        }
        if (lowest == open.size()) {
            exhausted = true;
            return std::nullopt;
        }
        if ((expanded & 1023) == 0 && stop.stop_requested()) {
            return std::nullopt;
        }
        const std::uint32_t index = open[lowest].back();
        open[lowest].pop_back();
        const Cells cells = packer.unpack(nodes[index].key);
        const int cost = nodes[index].cost + 1;
        small.forEachClick(cells, nodes[index].axis, [&](const Cells& next, Step step) {
            if (found) {
                return;
            }
            const PackedCells key = packer.pack(next);
            const auto node = static_cast<std::uint32_t>(nodes.size());
            if (!seen.insert(key, node).second) {
                return;
            }
            nodes.push_back({key, index, step,
                             static_cast<std::uint8_t>(isHorizontal(step.direction) ? 1 : 2),
                             static_cast<std::uint16_t>(cost)});
            const int h = estimate(next);
            if (h == 0) {
                found = node;
                return;
            }
            const auto priority = static_cast<std::size_t>(cost + weight * h);
            if (priority >= open.size()) {
                open.resize(priority + 1);
            }
            open[priority].push_back(node);
            lowest = std::min(lowest, priority);
        });
        if (!found && nodes.size() >= maxNodes) {
            return std::nullopt;
        }
    }
    return stepsTo(nodes, *found);
}

StagedOutcome solveInStages(const Board& board, const Cells& start, const StagePlan& plan,
                            std::size_t stageNodes, int weight, std::stop_token stop,
                            const StageFinish& finish, StageTables* tables) {
    StagedOutcome outcome;
    const Cells& goal = board.goals().front();
    const std::vector<std::vector<int>>& groups = plan.groups;
    LabeledCells labeled = labelPieces(board, start);
    std::uint32_t locked = board.wallMask();
    std::size_t first = 0; // the first group of the current stage
    std::size_t g = 0;
    std::vector<std::pair<int, std::uint8_t>> pins;
    while (g < groups.size()) {
        if (finish && first == g && pins.empty() &&
            std::popcount(board.cellMask() & ~locked) <= finishCells) {
            Cells cells = labeled.cells;
            for (int c = 0; c < board.cellCt; ++c) {
                cells.token[at(c)] = labeled.kindOf[labeled.cells.token[at(c)]];
            }
            std::optional<std::vector<Step>> rest = finish(locked, cells);
            if (stop.stop_requested()) {
                outcome.stopped = true;
                return outcome;
            }
            if (rest) {
                outcome.steps.insert(outcome.steps.end(), rest->begin(), rest->end());
                break;
            }
        }
        StageGoal stage;
        stage.lockedMask = locked;
        for (std::size_t k = first; k <= g; ++k) {
            stage.cells.insert(stage.cells.end(), groups[k].begin(), groups[k].end());
            for (int c : groups[k]) {
                stage.lockedMask &= ~(1U << c);
            }
        }
        bool exhausted = false;
        std::optional<std::vector<Step>> steps;
        bool searched = false;
        if (tables != nullptr && pins.empty()) {
            StageTables::Result exact = tables->solve(
                board, stage.lockedMask, stage.cells, labeled.board, labeled.cells, labeled.kindOf,
                stop, g + 1 < groups.size() ? &groups[g + 1] : nullptr);
            searched = exact.outcome != StageTables::Outcome::TooLarge;
            if (exact.outcome == StageTables::Outcome::Solved) {
                steps = std::move(exact.steps);
            }
        }
        if (!searched) {
            steps = searchLabeledStage(board, labeled.board, labeled.cells, labeled.kindOf, goal,
                                       stage, pins, stageNodes, weight, stop, exhausted);
        }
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
