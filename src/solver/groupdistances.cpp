// Distance tables for the small boards: see groupdistances.h.
#include "groupdistances.h"

#include <bit>
#include <limits>

namespace vardello {

namespace {

constexpr std::uint32_t overlapping = ~0U;

// Binomial coefficients C(n, k) for n, k up to 32 (C(32, 16) fits in 32 bits).
struct Binomials {
    std::array<std::array<std::uint32_t, maxSolverCells + 1>, maxSolverCells + 1> value{};
    constexpr Binomials() {
        for (std::size_t n = 0; n <= maxSolverCells; ++n) {
            value[n][0] = 1;
            for (std::size_t k = 1; k <= n; ++k) {
                value[n][k] = value[n - 1][k - 1] + (k < n ? value[n - 1][k] : 0);
            }
        }
    }
};
constexpr Binomials binomials;

[[gnu::always_inline]] inline std::size_t choose(int n, int k) {
    return binomials.value[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

// Counted by hand: on the baseline x86-64 the game is built for, std::popcount is a library
// call, and with it the bit counts took a tenth of the time to fill the tables (measured on
// Level 1's quilt). This takes a dozen instructions inline.
[[gnu::always_inline]] inline int countCells(std::uint32_t cells) {
    cells = cells - ((cells >> 1) & 0x55555555U);
    cells = (cells & 0x33333333U) + ((cells >> 2) & 0x33333333U);
    cells = (cells + (cells >> 4)) & 0x0F0F0F0FU;
    return static_cast<int>((cells * 0x01010101U) >> 24);
}

[[gnu::always_inline]] inline std::uint32_t below(int cell) {
    return (1U << cell) - 1;
}

int nthCell(std::uint32_t cells, int n) {
    for (; n > 0; --n) {
        cells &= cells - 1;
    }
    return std::countr_zero(cells);
}

// The number of a set of cells among all sets of its size within `room`: sets ordered by their
// highest cell, then the next highest, and so on, counting cells only within `room`.
[[gnu::always_inline]] inline std::size_t rankOf(std::uint32_t cells, std::uint32_t room) {
    std::size_t rank = 0;
    for (int j = 1; cells != 0; cells &= cells - 1, ++j) {
        rank += choose(countCells(room & below(std::countr_zero(cells))), j);
    }
    return rank;
}

std::uint32_t cellsOfRank(std::size_t rank, int count, std::uint32_t room) {
    std::uint32_t cells = 0;
    for (int j = count; j >= 1; --j) {
        int p = j - 1;
        while (choose(p + 1, j) <= rank) {
            ++p;
        }
        rank -= choose(p, j);
        cells |= 1U << nthCell(room, p);
    }
    return cells;
}

} // namespace

std::optional<GroupDistances> GroupDistances::of(const Board& board, Budget budget,
                                                 std::stop_token stop) {
    if (countCells(board.cellMask() & ~board.wallMask()) > maxCells) {
        return std::nullopt;
    }
    return build(board, budget, stop, Choice::bounds);
}

std::optional<GroupDistances> GroupDistances::disjoint(const Board& board, std::size_t perTable,
                                                       int order, std::stop_token stop) {
    return build(board, {perTable, 0}, stop, Choice::disjoint, order);
}

std::optional<GroupDistances> GroupDistances::build(const Board& board, Budget budget,
                                                    std::stop_token stop, Choice choice,
                                                    int order) {
    if (board.cellCt >= maxSolverCells || board.tokens.size() > maxTokens) {
        return std::nullopt;
    }
    // Placement numbers stay below 2^32: layoutOf divides in 32 bits.
    budget.perTable =
        std::min<std::size_t>(budget.perTable, std::numeric_limits<std::uint32_t>::max());
    budget.total = std::min<std::size_t>(budget.total, std::numeric_limits<std::uint32_t>::max());
    GroupDistances tables;
    tables._colCt = board.colCt;
    tables._rowCt = board.rowCt;
    tables._cellCt = board.cellCt;
    tables._open = board.cellMask() & ~board.wallMask();
    for (int c = 0; c < board.cellCt; ++c) {
        const int x = c % board.colCt;
        const int y = c / board.colCt;
        tables._neighbour[static_cast<std::size_t>(c)] = {
            x > 0 ? c - 1 : -1, x + 1 < board.colCt ? c + 1 : -1, y > 0 ? c - board.colCt : -1,
            y + 1 < board.rowCt ? c + board.colCt : -1};
    }
    tables.placeMergedPieces(board);

    // The kinds of unit tile in reading order of their first home cell.
    const Cells& goal = board.goals().front();
    std::vector<Group> kinds;
    for (int c = 0; c < board.cellCt; ++c) {
        const std::uint8_t token = goal.token[static_cast<std::size_t>(c)];
        if (board.tokens[token].shape != TokenShape::Unit) {
            continue;
        }
        const auto known = std::find_if(kinds.begin(), kinds.end(),
                                        [&](const Group& kind) { return kind.token == token; });
        if (known == kinds.end()) {
            kinds.push_back({token, 1, c});
        } else {
            ++known->count;
        }
    }
    if (choice == Choice::disjoint) {
        for (std::vector<Group>& run :
             tables.runsOf(inOrder(board, kinds, order), budget.perTable)) {
            tables._tables.push_back(tables.tableFor(std::move(run)));
        }
        if (tables._tables.size() > maxTables) {
            return std::nullopt;
        }
    } else {
        tables.findMirror(board, kinds);
        tables.chooseTables(board, kinds, budget);
    }
    std::size_t entryCt = 0;
    for (Table& table : tables._tables) {
        table.offset = entryCt;
        entryCt += table.placements * table.blankCt;
    }
    tables._entries.reserve(entryCt);
    preferLargePages(tables._entries.data(), entryCt);
    // Set a slice at a time, asking for the stop in between: fresh pages are slow to touch.
    constexpr std::size_t slice = std::size_t{1} << 18;
    while (tables._entries.size() < entryCt) {
        if (stop.stop_requested()) {
            return std::nullopt;
        }
        tables._entries.resize(std::min(entryCt, tables._entries.size() + slice), unreached);
    }
    for (const Table& table : tables._tables) {
        if (stop.stop_requested() || !tables.fill(table, board, stop)) {
            return std::nullopt;
        }
    }
    return tables;
}

// The merged pieces, each with the offsets its line leaves it, and the cells of every placement
// of them all together.
void GroupDistances::placeMergedPieces(const Board& board) {
    const Cells& goal = board.goals().front();
    int mergedCellCt = 0;
    for (std::size_t t = 2; t < board.tokens.size(); ++t) {
        const TokenInfo& info = board.tokens[t];
        if (info.shape != TokenShape::Horizontal && info.shape != TokenShape::Vertical) {
            continue;
        }
        Merged piece;
        piece.token = static_cast<std::uint8_t>(t);
        piece.horizontal = info.shape == TokenShape::Horizontal;
        piece.length = info.length;
        piece.stride = piece.horizontal ? 1 : board.colCt;
        for (int c = 0; c < board.cellCt; ++c) {
            if (goal.token[static_cast<std::size_t>(c)] == t) {
                piece.lineStart = piece.horizontal ? c - c % board.colCt : c % board.colCt;
                break;
            }
        }
        for (int offset = 0; offset < (piece.horizontal ? board.colCt : board.rowCt); ++offset) {
            piece.offsetAt[static_cast<std::size_t>(piece.lineStart + offset * piece.stride)] =
                static_cast<std::uint8_t>(offset);
        }
        piece.radix = _mergedPlacements;
        piece.offsets = static_cast<std::size_t>((piece.horizontal ? board.colCt : board.rowCt) -
                                                 piece.length + 1);
        _mergedPlacements *= piece.offsets;
        mergedCellCt += piece.length;
        _merged.push_back(piece);
    }
    _room = countCells(_open) - mergedCellCt;
    _mergedCells.assign(_mergedPlacements, 0);
    _pieceCells.assign(_mergedPlacements * _merged.size(), 0);
    for (std::size_t m = 0; m < _mergedPlacements; ++m) {
        std::uint32_t& cells = _mergedCells[m];
        for (std::size_t j = 0; j < _merged.size(); ++j) {
            const Merged& piece = _merged[j];
            const auto offset = static_cast<int>(m / piece.radix % piece.offsets);
            std::uint32_t& own = _pieceCells[m * _merged.size() + j];
            for (int i = 0; i < piece.length; ++i) {
                own |= 1U << (piece.lineStart + (offset + i) * piece.stride);
            }
            if (cells == overlapping || (own & (cells | board.wallMask())) != 0) {
                cells = overlapping;
            } else {
                cells |= own;
            }
        }
    }
}

// A square board that looks the same turned over its diagonal (fixed tiles, kinds of tile and
// solved positions) lets every table answer for a second group: the one its tiles become when
// the position is turned over, since clicks along rows become clicks along columns and the
// number of clicks stays the same. Merged pieces would turn across their lines: not done.
void GroupDistances::findMirror(const Board& board, const std::vector<Group>& kinds) {
    if (board.colCt != board.rowCt || !_merged.empty()) {
        return;
    }
    std::vector<std::uint8_t> mirror(static_cast<std::size_t>(board.cellCt));
    for (int c = 0; c < board.cellCt; ++c) {
        mirror[static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(c % board.colCt * board.colCt + c / board.colCt);
    }
    auto turned = [&](std::uint32_t cells) {
        std::uint32_t result = 0;
        for (; cells != 0; cells &= cells - 1) {
            result |= 1U << mirror[static_cast<std::size_t>(std::countr_zero(cells))];
        }
        return result;
    };
    const Cells& goal = board.goals().front();
    std::vector<std::uint32_t> homes(board.tokens.size(), 0);
    for (int c = 0; c < board.cellCt; ++c) {
        homes[goal.token[static_cast<std::size_t>(c)]] |= 1U << c;
    }
    std::vector<std::uint8_t> kindOf(board.tokens.size(), 0);
    kindOf[1] = 1; // fixed tiles stay fixed tiles
    if (turned(board.wallMask()) != board.wallMask()) {
        return;
    }
    for (const Group& kind : kinds) {
        const auto other = std::find(homes.begin(), homes.end(), turned(homes[kind.token]));
        if (other == homes.end()) {
            return;
        }
        kindOf[kind.token] = static_cast<std::uint8_t>(other - homes.begin());
    }
    for (const Cells& solved : board.goals()) {
        Cells over;
        for (int c = 0; c < board.cellCt; ++c) {
            over.token[mirror[static_cast<std::size_t>(c)]] =
                kindOf[solved.token[static_cast<std::size_t>(c)]];
        }
        over.blank = mirror[solved.blank];
        if (!board.isGoal(over)) {
            return;
        }
    }
    _mirror = std::move(mirror);
    _mirrorKind = std::move(kindOf);
}

double GroupDistances::reachedShare() const {
    const auto reached = std::count_if(_entries.begin(), _entries.end(),
                                       [](std::uint8_t entry) { return entry != unreached; });
    return _entries.empty() ? 1.0
                            : static_cast<double>(reached) / static_cast<double>(_entries.size());
}

GroupDistances::Table GroupDistances::tableFor(std::vector<Group> groups) const {
    Table table;
    table.placements = _mergedPlacements;
    int left = _room;
    for (Group& group : groups) {
        group.radix = choose(left, group.count);
        table.placements *= group.radix;
        left -= group.count;
    }
    std::size_t weight = 1;
    for (std::size_t g = groups.size(); g-- > 0;) {
        groups[g].weight = weight;
        weight *= groups[g].radix;
    }
    table.groups = std::move(groups);
    table.blankCt = static_cast<std::size_t>(left);
    return table;
}

// The kinds by their first home cell: in reading order (0), by columns (1) or by quarters of
// the board (2).
std::vector<GroupDistances::Group>
GroupDistances::inOrder(const TokenBoard& board, const std::vector<Group>& kinds, int order) {
    auto key = [&](const Group& kind) {
        const int x = kind.home % board.colCt;
        const int y = kind.home / board.colCt;
        if (order == 1) {
            return x * board.rowCt + y;
        }
        if (order == 2) {
            const int quarter = (2 * y / board.rowCt) * 2 + 2 * x / board.colCt;
            return quarter * board.cellCt + kind.home;
        }
        return kind.home;
    };
    std::vector<Group> sorted = kinds;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Group& a, const Group& b) { return key(a) < key(b); });
    return sorted;
}

// The kinds of `order` cut into runs of kinds as long as a table of `perTable` entries may be;
// the last run takes kinds back from the one before it rather than stay short.
std::vector<std::vector<GroupDistances::Group>>
GroupDistances::runsOf(const std::vector<Group>& order, std::size_t perTable) const {
    auto entries = [](const Table& table) { return table.placements * table.blankCt; };
    std::vector<std::vector<Group>> runs;
    for (std::size_t next = 0; next < order.size();) {
        std::vector<Group> run;
        std::size_t end = next;
        for (; end < order.size(); ++end) {
            run.push_back(order[end]);
            if (entries(tableFor(run)) > perTable) {
                run.pop_back();
                break;
            }
        }
        end = std::max(end, next + 1);
        if (end == order.size() && next > 0) {
            run.clear();
            for (std::size_t begin = order.size(); begin-- > 0;) {
                run.insert(run.begin(), order[begin]);
                if (entries(tableFor(run)) > perTable) {
                    run.erase(run.begin());
                    break;
                }
            }
        }
        runs.push_back(std::move(run));
        next = end;
    }
    return runs;
}

// One table that follows every kind but one, when the budget has room for it: it knows the
// whole board. Otherwise the kinds in reading order of their homes, then by columns (unless
// the mirror gives those), then by quarters of the board, each order cut into runs of kinds
// as long as a table may be; the tables are taken in that order while the budget lasts.
void GroupDistances::chooseTables(const Board& board, const std::vector<Group>& kinds,
                                  Budget budget) {
    auto entries = [](const Table& table) { return table.placements * table.blankCt; };
    if (kinds.size() <= 1 || entries(tableFor({kinds.begin(), kinds.end() - 1})) <= budget.total) {
        _exact = true;
        _tables.push_back(tableFor({kinds.begin(), kinds.end() - (kinds.empty() ? 0 : 1)}));
        return;
    }
    auto cut = [&](const std::vector<Group>& order, std::size_t perTable) {
        return runsOf(order, perTable);
    };
    auto ordered = [&](int order) { return inOrder(board, kinds, order); };
    // Every kind in some table comes first: a small budget gets smaller tables rather than
    // leave kinds out (several small tables bound far better than one large one).
    std::size_t perTable = budget.perTable;
    for (;;) {
        std::size_t rowsTotal = 0;
        for (const std::vector<Group>& run : cut(ordered(0), perTable)) {
            rowsTotal += entries(tableFor(run));
        }
        if (rowsTotal <= budget.total || perTable < 2) {
            break;
        }
        perTable /= 2;
    }
    std::vector<std::vector<Group>> runs;
    for (int order = 0; order < 3; ++order) {
        if (order == 1 && !_mirror.empty()) {
            continue; // the rows' tables turned over answer for the columns
        }
        for (std::vector<Group>& run : cut(ordered(order), perTable)) {
            runs.push_back(std::move(run));
        }
    }
    std::size_t total = 0;
    for (std::vector<Group>& run : runs) {
        Table table = tableFor(std::move(run));
        total += entries(table);
        if ((total > budget.total && !_tables.empty()) || _tables.size() == maxTables) {
            break;
        }
        _tables.push_back(std::move(table));
    }
}

[[gnu::always_inline]] inline std::size_t
GroupDistances::mergedPlacementOf(const TokenMasks& masks) const {
    std::size_t placement = 0;
    for (const Merged& piece : _merged) {
        const int first = std::countr_zero(masks[piece.token]);
        placement += std::size_t{piece.offsetAt[static_cast<std::size_t>(first)]} * piece.radix;
    }
    return placement;
}

[[gnu::always_inline]] inline std::size_t
GroupDistances::placementOf(const Table& table, const std::uint32_t* groupCells,
                            std::size_t mergedPlacement, std::uint32_t& blankCells) const {
    std::uint32_t room = _open & ~_mergedCells[mergedPlacement];
    std::size_t placement = mergedPlacement;
    for (std::size_t g = 0; g < table.groups.size(); ++g) {
        placement = placement * table.groups[g].radix + rankOf(groupCells[g], room);
        room &= ~groupCells[g];
    }
    blankCells = room;
    return placement;
}

[[gnu::always_inline]] inline std::size_t
GroupDistances::indexOf(const Table& table, const TokenMasks& masks, int blank,
                        std::size_t mergedPlacement) const {
    // Only the table's groups are read: no need to clear the rest.
    std::array<std::uint32_t, maxTokens> groupCells;
    for (std::size_t g = 0; g < table.groups.size(); ++g) {
        groupCells[g] = masks[table.groups[g].token];
    }
    std::uint32_t blankCells = 0;
    const std::size_t placement =
        placementOf(table, groupCells.data(), mergedPlacement, blankCells);
    return placement * table.blankCt +
           static_cast<std::size_t>(countCells(blankCells & below(blank)));
}

GroupDistances::Layout GroupDistances::layoutOf(const Table& table, std::size_t placement) const {
    Layout layout;
    auto rest = static_cast<std::uint32_t>(placement); // below 2^32, see of()
    for (std::size_t g = table.groups.size(); g-- > 0;) {
        const auto radix = static_cast<std::uint32_t>(table.groups[g].radix);
        layout.groupRank[g] = rest % radix;
        rest /= radix;
    }
    layout.mergedPlacement = rest;
    std::uint32_t room = _open & ~_mergedCells[rest];
    for (std::size_t g = 0; g < table.groups.size(); ++g) {
        layout.groupCells[g] = cellsOfRank(layout.groupRank[g], table.groups[g].count, room);
        layout.groupRoom[g] = room;
        room &= ~layout.groupCells[g];
    }
    layout.blankCells = room;
    return layout;
}

[[gnu::always_inline]] inline GroupDistances::Entries
GroupDistances::gatherEntries(const Cells& cells) const {
    TokenMasks masks{};
    for (int c = 0; c < _cellCt; ++c) {
        masks[cells.token[static_cast<std::size_t>(c)]] |= 1U << c;
    }
    Entries entries;
    auto add = [&](const Table& table, const TokenMasks& tiles, int blank,
                   std::size_t mergedPlacement) {
        const std::uint8_t* entry =
            _entries.data() + table.offset + indexOf(table, tiles, blank, mergedPlacement);
        __builtin_prefetch(entry);
        entries._at[entries._count++] = entry;
    };
    // The merged pieces stand the same for every table.
    const std::size_t mergedPlacement = mergedPlacementOf(masks);
    for (const Table& table : _tables) {
        add(table, masks, cells.blank, mergedPlacement);
    }
    if (!_mirror.empty()) {
        // The position turned over its diagonal is as far from solved.
        TokenMasks turned{};
        for (int c = 0; c < _cellCt; ++c) {
            turned[_mirrorKind[cells.token[static_cast<std::size_t>(c)]]] |=
                1U << _mirror[static_cast<std::size_t>(c)];
        }
        for (const Table& table : _tables) {
            add(table, turned, _mirror[cells.blank], mergedPlacementOf(turned));
        }
    }
    return entries;
}

#if defined(__x86_64__) || defined(__i386__)
GroupDistances::Entries GroupDistances::entriesByHand(const Cells& cells) const {
    return gatherEntries(cells);
}

[[gnu::target("popcnt")]] GroupDistances::Entries
GroupDistances::entriesCountingBits(const Cells& cells) const {
    return gatherEntries(cells);
}

GroupDistances::Entries GroupDistances::entriesOf(const Cells& cells) const {
    // The beam's time goes mostly into these bit counts: the same code built for a processor
    // that counts bits in one instruction answers a tenth sooner (the widest tries on 5×5,
    // 2.9 s against 3.2 s, the same answers). The baseline build counts by hand.
    static const bool countsBits = __builtin_cpu_supports("popcnt");
    return countsBits ? entriesCountingBits(cells) : entriesByHand(cells);
}
#else
GroupDistances::Entries GroupDistances::entriesOf(const Cells& cells) const {
    return gatherEntries(cells);
}
#endif

// Calls reach(placement, blank) for every click on the table's reduced board from `blank` in
// `layout` (number `placement`). Going out from the blank, each further click is the one before
// with one more piece moved into the cell the blank had reached, so the placement number is
// kept up to date piece by piece rather than made afresh.
template <typename Reach>
void GroupDistances::forEachClick(const Table& table, const Layout& layout, std::size_t placement,
                                  int blank, Reach&& reach) const {
    const std::size_t groupCt = table.groups.size();
    const std::uint32_t mergedCells = _mergedCells[layout.mergedPlacement];
    const std::uint32_t* pieceCells = _pieceCells.data() + layout.mergedPlacement * _merged.size();
    for (std::size_t d = 0; d < 4; ++d) {
        const bool horizontal = d < 2;
        const int step = d == 0 ? -1 : d == 1 ? 1 : d == 2 ? -_colCt : _colCt;
        // Copied when the first piece the table follows moves.
        std::array<std::uint32_t, maxTokens> cells;
        std::array<std::uint32_t, maxTokens> room;
        std::array<std::size_t, maxTokens> rank;
        bool copied = false;
        std::size_t placed = placement;
        std::uint32_t blankCells = layout.blankCells;
        std::size_t mergedPlacement = layout.mergedPlacement;
        bool mergedMoved = false;
        for (int at = blank;;) {
            const int near = _neighbour[static_cast<std::size_t>(at)][d];
            if (near < 0) {
                break;
            }
            const std::uint32_t cell = 1U << near;
            if ((layout.blankCells & cell) != 0) {
                at = near; // an "any" tile: nothing the table follows moves
            } else if ((_open & cell) == 0) {
                break;
            } else if ((mergedCells & cell) != 0) {
                std::size_t m = 0;
                while ((pieceCells[m] & cell) == 0) {
                    ++m;
                }
                const Merged& piece = _merged[m];
                if (piece.horizontal != horizontal) {
                    break;
                }
                if (!copied) {
                    std::copy_n(layout.groupCells.begin(), groupCt, cells.begin());
                    copied = true;
                }
                // The piece moves back toward the blank: every group's room changes, so the
                // number is made afresh below.
                at = near + (piece.length - 1) * step;
                mergedPlacement =
                    step > 0 ? mergedPlacement - piece.radix : mergedPlacement + piece.radix;
                mergedMoved = true;
            } else {
                // A tile of the table's groups moves from `near` to `at`. The groups after its
                // own lose `at` and gain `near` in their room: only their tiles between the two
                // cells change rank.
                if (!copied) {
                    std::copy_n(layout.groupCells.begin(), groupCt, cells.begin());
                    std::copy_n(layout.groupRoom.begin(), groupCt, room.begin());
                    std::copy_n(layout.groupRank.begin(), groupCt, rank.begin());
                    copied = true;
                }
                const std::uint32_t swap = cell | 1U << at;
                const std::uint32_t between =
                    near < at ? below(at) & ~below(near + 1) : below(near) & ~below(at + 1);
                std::size_t g = 0;
                while ((cells[g] & cell) == 0) {
                    ++g;
                }
                cells[g] ^= swap;
                blankCells ^= swap;
                if (!mergedMoved) {
                    const std::size_t moved = rankOf(cells[g], room[g]);
                    placed += (moved - rank[g]) * table.groups[g].weight;
                    rank[g] = moved;
                    for (std::size_t h = g + 1; h < groupCt; ++h) {
                        room[h] ^= swap;
                        if ((cells[h] & between) != 0) {
                            const std::size_t shifted = rankOf(cells[h], room[h]);
                            placed += (shifted - rank[h]) * table.groups[h].weight;
                            rank[h] = shifted;
                        }
                    }
                }
                at = near;
            }
            if (mergedMoved) {
                placed = placementOf(table, cells.data(), mergedPlacement, blankCells);
            }
            reach(placed, static_cast<std::size_t>(countCells(blankCells & below(at))));
        }
    }
}

bool GroupDistances::fill(const Table& table, const Board& board, std::stop_token stop) {
    const std::size_t blankCt = table.blankCt;
    const std::size_t groupCt = table.groups.size();
    std::uint8_t* const distance = _entries.data() + table.offset;
    // The placements with an entry at the current distance, and at the next.
    std::vector<std::uint64_t> current((table.placements + 63) / 64);
    std::vector<std::uint64_t> next(current.size());
    auto mark = [](std::vector<std::uint64_t>& set, std::size_t placement) {
        set[placement / 64] |= std::uint64_t{1} << (placement % 64);
    };
    for (const Cells& goal : board.goals()) {
        TokenMasks masks{};
        for (int c = 0; c < _cellCt; ++c) {
            masks[goal.token[static_cast<std::size_t>(c)]] |= 1U << c;
        }
        const std::size_t index = indexOf(table, masks, goal.blank, mergedPlacementOf(masks));
        distance[index] = 0;
        mark(current, index / blankCt);
    }
    // Entries in other placements, gathered for each placement so that the memory fetches them
    // side by side: the tables outgrow the caches and a lone lookup waits for every one.
    struct Entry {
        std::size_t placement;
        std::size_t blank;
    };
    std::vector<Entry> elsewhere;
    elsewhere.reserve(4 * maxSolverCells * maxCells);
    std::size_t visited = 0;
    for (int depth = 0; depth < unreached - 1; ++depth) {
        bool grew = false;
        auto reach = [&](std::size_t placement, std::size_t blank) {
            std::uint8_t& slot = distance[placement * blankCt + blank];
            if (slot == GroupDistances::unreached) {
                slot = static_cast<std::uint8_t>(depth + 1);
                mark(next, placement);
                grew = true;
            }
        };
        Layout layout;
        std::size_t decoded = ~std::size_t{0};
        for (std::size_t word = 0; word < current.size(); ++word) {
            for (std::uint64_t bits = current[word]; bits != 0; bits &= bits - 1) {
                if ((++visited & 255) == 0 && stop.stop_requested()) {
                    return false;
                }
                const std::size_t placement =
                    word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                // Placements come in order: the next one often differs in its last group
                // alone, which is all there is to take apart again.
                const std::size_t last = groupCt - 1;
                if (decoded < placement && groupCt > 0 &&
                    layout.groupRank[last] + (placement - decoded) < table.groups[last].radix) {
                    layout.groupRank[last] += placement - decoded;
                    layout.blankCells |= layout.groupCells[last];
                    layout.groupCells[last] = cellsOfRank(
                        layout.groupRank[last], table.groups[last].count, layout.groupRoom[last]);
                    layout.blankCells &= ~layout.groupCells[last];
                } else {
                    layout = layoutOf(table, placement);
                }
                decoded = placement;
                const std::uint8_t* entries = distance + placement * blankCt;
                elsewhere.clear();
                for (std::size_t b = 0; b < blankCt; ++b) {
                    if (entries[b] != depth) {
                        continue;
                    }
                    const int blank = nthCell(layout.blankCells, static_cast<int>(b));
                    forEachClick(table, layout, placement, blank,
                                 [&](std::size_t to, std::size_t toBlank) {
                                     if (to == placement) {
                                         reach(to, toBlank);
                                     } else {
                                         __builtin_prefetch(distance + to * blankCt + toBlank);
                                         elsewhere.push_back({to, toBlank});
                                     }
                                 });
                }
                for (const Entry& entry : elsewhere) {
                    reach(entry.placement, entry.blank);
                }
            }
        }
        if (!grew) {
            break;
        }
        current.swap(next);
        std::fill(next.begin(), next.end(), 0);
    }
    return true;
}

} // namespace vardello
