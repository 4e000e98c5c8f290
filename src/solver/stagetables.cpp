// Exact stage tables: see stagetables.h.
#include "stagetables.h"

#include "positiontable.h"
#include "stagedsearch.h"

#include <algorithm>
#include <bit>

namespace vardello {

namespace {

// Turns one stage into clicks by walking down a table of distances, and keeps the tables for later
// calls. solve gets its table from tableFor, has place translate the labelled position into the
// stage's tokens, and then takes clicks that each lower the count by one. When a following stage
// is given, place also tests the end against that stage's table, and a bounded best-first search
// on the label board looks for another end if the test fails. tableFor changes the kept list and
// its byte count without a lock, so calls on one object must not overlap.
std::size_t at(int cell) {
    return static_cast<std::size_t>(cell);
}

// Numbering on a stage's board: 0 is the blank, 1 a wall, 2 a tile the stage does not care about,
// and 3 + i the tile chosen for unit target i. The label board shares 0 and 1.
constexpr std::uint8_t wallToken = 1;
constexpr std::uint8_t anyToken = 2;

} // namespace

// Looks the stage up by its standing cells and its cells to fill, the latter compared in order,
// and builds the table on a miss. Returns null only when stopped. A table without distances is
// kept too, at 0 bytes, so the same stage is not tried again.
std::shared_ptr<const StageTables::Table> StageTables::tableFor(const Board& board,
                                                                std::uint32_t still,
                                                                const std::vector<int>& cells,
                                                                std::stop_token stop) {
    const auto known = std::find_if(_tables.begin(), _tables.end(), [&](const auto& table) {
        return table->still == still && table->cells == cells;
    });
    if (known != _tables.end()) {
        return *known;
    }
    auto table = std::make_shared<Table>();
    table->still = still;
    table->cells = cells;
    table->stage = board.stageBoard(still, cells);
    // A stage board without goals gets no distances either, so solve has to test the goals first
    // to tell Impossible from TooLarge.
    if (!table->stage.board->goals().empty()) {
        table->distances =
            GroupDistances::exactBut(*table->stage.board, anyToken, _maxTableBytes, stop);
        // Leaving before the table is stored keeps an interrupted build out of the list, where a
        // later call would take it for a finished one.
        if (stop.stop_requested()) {
            return nullptr;
        }
    }
    const std::size_t bytes = table->distances ? table->distances->bytes() : 0;
    // The front is the oldest table. The loop also ends on an empty list, so a table larger than
    // the whole budget is still kept, alone with whatever comes after it until the next round of
    // removals.
    while (!_tables.empty() && _bytes + bytes > _maxBytes) {
        _bytes -= _tables.front()->distances ? _tables.front()->distances->bytes() : 0;
        _tables.erase(_tables.begin());
    }
    _bytes += bytes;
    _tables.push_back(table);
    return table;
}

// Needs a table that has distances. Works in two passes: cells that allow no choice are translated
// first, then the unit targets are handed out by trying the combinations and asking the table for
// each one's distance.
std::optional<StageTables::Placed> StageTables::place(const Board& board, const Table& table,
                                                      const TokenBoard& labelBoard,
                                                      const Cells& labels,
                                                      const std::vector<std::uint8_t>& kindOf) {
    const Board::Stage& stage = table.stage;
    const GroupDistances& distances = *table.distances;
    const std::uint32_t still = table.still;
    Placed placed;
    placed.tokenOfLabel.assign(labelBoard.tokens.size(), anyToken);
    placed.tokenOfLabel[0] = 0;
    placed.tokenOfLabel[wallToken] = wallToken;
    Cells base;
    for (int c = 0; c < board.cellCt; ++c) {
        const std::uint8_t label = labels.token[at(c)];
        std::uint8_t token = anyToken;
        // Standing cells become walls whatever lies on them. Their labels keep the default "any"
        // in tokenOfLabel, so a later translation must test the standing cells itself, as onStage
        // does in solve.
        if ((still >> c & 1U) != 0 || label == wallToken) {
            token = wallToken;
        } else if (label == 0) {
            token = 0;
        } else if (labelBoard.tokens[label].shape != TokenShape::Unit) {
            token = stage.mergedToken[kindOf[label]];
            placed.tokenOfLabel[label] = token;
        }
        base.token[at(c)] = token;
    }
    base.blank = labels.blank;
    // Which tile goes to which target: every way of giving each target a tile of its kind, the
    // nearest taken. Look-alikes are few, so are the ways.
    const Cells& layout = board.goals().front();
    const std::size_t targetCt = stage.unitTargets.size();
    std::vector<std::vector<int>> candidates(targetCt);
    for (std::size_t i = 0; i < targetCt; ++i) {
        const std::uint8_t kind = layout.token[at(stage.unitTargets[i])];
        for (int c = 0; c < board.cellCt; ++c) {
            // Only cells still marked "any" qualify, which leaves out standing pieces, the blank
            // and merged pieces. A target with no candidate ends the recursion before any full
            // assignment, and the result is nullopt.
            if (base.token[at(c)] == anyToken && kindOf[labels.token[at(c)]] == kind) {
                candidates[i].push_back(c);
            }
        }
    }
    std::optional<Cells> best;
    int bestDistance = GroupDistances::unreached;
    Cells trial = base;
    int tried = 0;
    auto assign = [&](auto& self, std::size_t i) -> void {
        // Only full assignments count, so at most 5001 are measured and the best of those stands.
        // Two targets of one kind with three such tiles give 3 × 2 = 6 ways.
        if (tried > 5000) {
            return;
        }
        if (i == targetCt) {
            ++tried;
            const int distance = distances.lowerBound(trial);
            // The best distance starts at unreached, so an assignment the table cannot bring home
            // never becomes the best. If all are like that, the stage is reported as having no
            // way.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = trial;
            }
            return;
        }
        for (int c : candidates[i]) {
            if (trial.token[at(c)] != anyToken) {
                continue; // given to an earlier target
            }
            trial.token[at(c)] = static_cast<std::uint8_t>(3 + i);
            self(self, i + 1);
            // Taking the token back leaves the trial as it was, so the next candidate starts from
            // the same position.
            trial.token[at(c)] = anyToken;
        }
    };
    assign(assign, 0);
    if (!best) {
        return std::nullopt;
    }
    placed.cells = *best;
    placed.distance = bestDistance;
    for (int c = 0; c < board.cellCt; ++c) {
        const std::uint8_t token = best->token[at(c)];
        // Merged pieces had their entry set in the first pass; the shape test keeps this loop to
        // the unit tiles just chosen.
        if (token >= 3 && labelBoard.tokens[labels.token[at(c)]].shape == TokenShape::Unit) {
            placed.tokenOfLabel[labels.token[at(c)]] = token;
        }
    }
    return placed;
}

// Steps form a full answer only when the outcome is Solved: a return from the middle of the
// descent can leave the clicks made so far in them.
StageTables::Result StageTables::solve(const Board& board, std::uint32_t still,
                                       const std::vector<int>& cells, const TokenBoard& labelBoard,
                                       const Cells& labels, const std::vector<std::uint8_t>& kindOf,
                                       std::stop_token stop, const std::vector<int>* next) {
    Result result;
    const std::shared_ptr<const Table> table = tableFor(board, still, cells, stop);
    if (table == nullptr) {
        result.outcome = Outcome::Stopped;
        return result;
    }
    const Board::Stage& stage = table->stage;
    if (stage.board->goals().empty()) {
        result.outcome = Outcome::Impossible;
        return result;
    }
    if (!table->distances) {
        return result; // too large
    }
    const GroupDistances& distances = *table->distances;
    const std::optional<Placed> placed = place(board, *table, labelBoard, labels, kindOf);
    if (!placed) {
        result.outcome = Outcome::Impossible;
        return result;
    }
    // Down the table: each click to a position one nearer.
    Cells now = placed->cells;
    // From a distance of 7 the loop makes 7 clicks, through positions counted 6, 5 and so on down
    // to 0.
    for (int left = placed->distance; left > 0; --left) {
        if (stop.stop_requested()) {
            result.outcome = Outcome::Stopped;
            return result;
        }
        std::optional<std::pair<Cells, Step>> step;
        stage.board->forEachClick(now, 0, [&](const Cells& after, Step made) {
            // The callback cannot end the enumeration, so the first fitting click is kept and
            // later ones are passed over.
            if (!step && distances.lowerBound(after) == left - 1) {
                step.emplace(after, made);
            }
        });
        if (!step) {
            result.outcome = Outcome::TooLarge; // not a table of this stage: search instead
            return result;
        }
        now = step->first;
        result.steps.push_back(step->second);
    }
    result.outcome = Outcome::Solved;
    if (next == nullptr || next->empty()) {
        return result;
    }
    // Whether the next stage can be done from a position of the labels, this stage's pieces
    // standing with the rest.
    std::uint32_t stillAfter = still;
    for (int c : cells) {
        stillAfter |= 1U << c;
    }
    const std::shared_ptr<const Table> nextTable = tableFor(board, stillAfter, *next, stop);
    if (nextTable == nullptr) {
        result.outcome = Outcome::Stopped;
        return result;
    }
    // place reads the distances without a test, so a table lacking them must not reach
    // nextPossible.
    if (!nextTable->distances) {
        return result; // not known: the search of that stage will tell
    }
    auto nextPossible = [&](const Cells& at) {
        return place(board, *nextTable, labelBoard, at, kindOf).has_value();
    };
    // The clicks were found on the stage's board, where tiles are merged into kinds. Replaying
    // them on the label board shows where each single piece ends, which the next stage's placement
    // needs.
    Cells end = labels;
    applySteps(labelBoard, end, result.steps);
    if (nextPossible(end)) {
        return result;
    }
    // Best first on clicks + the clicks the table still counts (never more than needed, so the
    // first end found is among the nearest that leave the next stage possible). Where none is
    // found within a few thousand positions, the shortest way stands and the stages take
    // their own way back.
    const std::vector<Step> shortest = std::move(result.steps);
    result.steps = shortest;
    const int tokenCt = static_cast<int>(labelBoard.tokens.size());
    if (!CellPacker::fits(board.cellCt, tokenCt)) {
        return result;
    }
    const CellPacker packer(board.cellCt, tokenCt);
    // Translates a label position with the assignment place chose, so during the whole search each
    // look-alike stays bound to its target.
    auto onStage = [&](const Cells& position) {
        Cells mapped = position;
        for (int c = 0; c < board.cellCt; ++c) {
            mapped.token[at(c)] =
                (still >> c & 1U) != 0 ? wallToken : placed->tokenOfLabel[position.token[at(c)]];
        }
        return mapped;
    };
    struct Node {
        PackedCells key;
        std::uint32_t parent;
        Step step;
        std::uint16_t cost;
    };
    constexpr std::size_t lookAheadNodes = 20000;
    std::vector<Node> nodes;
    nodes.reserve(1024);
    PositionTable seen(1024);
    // One bucket per value of clicks made plus clicks left. With a distance of 7 there are 8
    // buckets and the start goes into the last, number 7; a child after 1 click with 8 left needs
    // bucket 9, and the list grows to 10.
    std::vector<std::vector<std::uint32_t>> open(static_cast<std::size_t>(placed->distance) + 1);
    nodes.push_back({packer.pack(labels), 0, {}, 0});
    seen.insert(nodes.back().key, 0);
    open.back().push_back(0);
    std::optional<std::uint32_t> found;
    // The node limit is tested before each expansion, so the last one may go a little past it.
    for (std::size_t lowest = open.size() - 1; !found && nodes.size() < lookAheadNodes;) {
        while (lowest < open.size() && open[lowest].empty()) {
            ++lowest;
        }
        if (lowest == open.size() || stop.stop_requested()) {
            break;
        }
        const std::uint32_t index = open[lowest].back();
        open[lowest].pop_back();
        const int cost = nodes[index].cost + 1;
        labelBoard.forEachClick(
            packer.unpack(nodes[index].key), 0, [&](const Cells& after, Step step) {
                if (found) {
                    return;
                }
                // Clearing the lowest set bit visits just the standing cells: for 10100 in binary,
                // cells 2 and 4. Comparing labels, not kinds, also rejects a swap of two
                // look-alikes.
                for (std::uint32_t standing = still; standing != 0; standing &= standing - 1) {
                    const int c = std::countr_zero(standing);
                    if (after.token[at(c)] != labels.token[at(c)]) {
                        return; // the label board has no walls: pieces standing stay
                    }
                }
                const PackedCells key = packer.pack(after);
                const auto node = static_cast<std::uint32_t>(nodes.size());
                // The key is entered before the table is asked, so a position the table cannot
                // bring home is looked up once and then passed over.
                if (!seen.insert(key, node).second) {
                    return;
                }
                const int left = distances.lowerBound(onStage(after));
                if (left == GroupDistances::unreached) {
                    return;
                }
                nodes.push_back({key, index, step, static_cast<std::uint16_t>(cost)});
                // An end that shuts off the next stage is not dropped. It goes into its bucket
                // like other positions, and the search may go on through it.
                if (left == 0 && nextPossible(after)) {
                    found = node;
                    return;
                }
                const auto priority = static_cast<std::size_t>(cost + left);
                if (priority >= open.size()) {
                    open.resize(priority + 1);
                }
                open[priority].push_back(node);
                lowest = std::min(lowest, priority);
            });
    }
    if (stop.stop_requested()) {
        result.outcome = Outcome::Stopped;
        return result;
    }
    // If the search ran dry or met its limit, the steps still hold the shortest way and the
    // outcome stays Solved.
    if (found) {
        result.steps = stepsTo(nodes, *found);
    }
    return result;
}

} // namespace vardello
