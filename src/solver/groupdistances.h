// Distance tables: for a group of tile kinds, the fewest clicks that bring that group home, from
// every place of its tiles, the blank and the merged pieces. The solver's guide splits the kinds
// between its tables (disjoint); the bounds (of) measure its answers against the shortest.
//
// One click slides a whole line, up to three tiles on a 4×4 board, so counting each tile's own
// way home and adding them up overestimates. A table instead follows one group of tiles exactly,
// the blank and every merged piece with it, and lets the other tiles be "any tile": every click
// of the board is a click on that reduced board, so its distance never exceeds the board's.
// Several groups give several tables, and the largest of their distances is still a bound.
//
// Tiles with equal keys are one kind and are followed as a set; merged pieces keep their exact
// place (as free tiles they could move sideways); fixed tiles are walls. A table is filled by a
// breadth-first walk from every solved position at once, so boards whose blank shares a tile's
// key get the distance to the nearest of their solved positions. A table that follows every kind
// but one knows the whole board: its distance is the exact number of clicks left.
#pragma once

#include "board.h"
#include "pagevector.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

namespace vardello {

class GroupDistances {
    static constexpr std::size_t maxTables = 16;

public:
    // The distance of positions that no clicks take to a solved position.
    static constexpr std::uint8_t unreached = 255;

    // How large the tables may grow, in entries of one byte. Filling takes about 150 ns an
    // entry on 4×4 boards, more on smaller ones.
    struct Budget {
        std::size_t perTable = 0;
        std::size_t total = 0;
    };
    // Tables whose largest entry bounds the clicks left, for the shortest searches of the tests
    // and the benchmark; nullopt when stopped, or for a board of more than 16 cells that are not
    // fixed tiles.
    static std::optional<GroupDistances> of(const Board& board, Budget budget,
                                            std::stop_token stop);

    // Tables that split the kinds of tile between them, none over `perTable` entries, the
    // kinds taken in `order` (0 reading order, 1 by columns, 2 by quarters of the board), for
    // any board, also larger than 16 cells. Their sum (Entries::sum) overestimates, since one
    // click moves tiles of several groups, but it sees for every tile how the others of its
    // group, the blank and the merged pieces stand in its way. nullopt when stopped, or when
    // the kinds need more tables than a position's entries hold.
    static std::optional<GroupDistances> disjoint(const Board& board, std::size_t perTable,
                                                  int order, std::stop_token stop);

    // The table entries lowerBound reads for one position, already asked for from memory. The
    // tables outgrow the caches: a search that gathers the entries of every position one click
    // away before reading any waits for memory once per click instead of once per entry.
    class Entries {
    public:
        Entries() = default;
        // Copies only the entries that are set: the rest of the array is never written, and
        // reading it would read indeterminate pointers.
        Entries(const Entries& other) : _count(other._count) {
            std::copy_n(other._at.begin(), _count, _at.begin());
        }
        Entries& operator=(const Entries& other) {
            _count = other._count;
            std::copy_n(other._at.begin(), _count, _at.begin());
            return *this;
        }
        ~Entries() = default;

        // Tables that share no kind of tile (see disjoint): their sum guides a search on a
        // board too large for the bound alone to lead it anywhere.
        int sum() const {
            int sum = 0;
            for (std::size_t i = 0; i < _count; ++i) {
                sum += *_at[i] == unreached ? 100 : *_at[i];
            }
            return sum;
        }
        int bound() const {
            int bound = 0;
            for (std::size_t i = 0; i < _count; ++i) {
                bound = std::max<int>(bound, *_at[i]);
            }
            return bound;
        }

    private:
        friend class GroupDistances;
        // Only the first _count are set: clearing all of them took a tenth of the time to
        // gather them.
        std::array<const std::uint8_t*, 2 * maxTables> _at;
        std::size_t _count = 0;
    };
    Entries entriesOf(const Cells& cells) const;

    // A number of clicks that no solution from `cells` beats.
    int lowerBound(const Cells& cells) const { return entriesOf(cells).bound(); }
    // True when lowerBound is the exact number of clicks to the nearest solved position.
    bool exact() const { return _exact; }
    std::size_t tableCount() const { return _tables.size(); }
    std::size_t bytes() const { return _entries.size(); }
    // The share of the entries from which a solved position is reached at all.
    double reachedShare() const;

private:
    static constexpr int maxCells = 16;
    static constexpr std::size_t maxTokens = maxSolverCells + 2;
    using TokenMasks = std::array<std::uint32_t, maxTokens>;

    struct Merged {
        std::uint8_t token = 0;
        bool horizontal = false;
        int lineStart = 0; // the line's first cell: offset 0
        int stride = 1;
        int length = 2;
        std::size_t offsets = 1; // how many places its line leaves it
        std::size_t radix = 1;   // its weight in the placement number of the merged pieces
        // Its offset on the line by its first cell, read where a division took a tenth of the
        // time to gather a position's entries (one more for an empty mask's countr_zero).
        std::array<std::uint8_t, maxSolverCells + 1> offsetAt{};
    };
    // A kind of tile that a table follows: all tiles showing one key.
    struct Group {
        std::uint8_t token = 0;
        int count = 1;
        int home = 0;           // its first home cell
        std::size_t radix = 1;  // how many ways its tiles can stand on the cells left to them
        std::size_t weight = 1; // its weight in the placement number
    };
    // One table: entry (placement × blankCt + blank) for each placement of the merged pieces
    // and the groups' tiles, and the blank on one of the cells these leave.
    struct Table {
        std::vector<Group> groups;
        std::size_t blankCt = 0;
        std::size_t placements = 0;
        std::size_t offset = 0; // of its first entry in _entries
    };
    // A placement of a table, taken apart.
    struct Layout {
        std::array<std::uint32_t, maxTokens> groupCells{}; // per group of the table
        std::array<std::uint32_t, maxTokens> groupRoom{};  // the cells left to each group
        std::array<std::size_t, maxTokens> groupRank{};    // its number among its placements
        std::size_t mergedPlacement = 0;
        std::uint32_t blankCells = 0; // cells left to the blank and the "any" tiles
    };

    enum class Choice { bounds, disjoint };
    static std::optional<GroupDistances> build(const Board& board, Budget budget,
                                               std::stop_token stop, Choice choice, int order = 0);
    void placeMergedPieces(const Board& board);
    void findMirror(const Board& board, const std::vector<Group>& kinds);
    Table tableFor(std::vector<Group> groups) const;
    static std::vector<Group> inOrder(const TokenBoard& board, const std::vector<Group>& kinds,
                                      int order);
    std::vector<std::vector<Group>> runsOf(const std::vector<Group>& order,
                                           std::size_t perTable) const;
    void chooseTables(const Board& board, const std::vector<Group>& kinds, Budget budget);

    std::size_t mergedPlacementOf(const TokenMasks& masks) const;
    std::size_t placementOf(const Table& table, const std::uint32_t* groupCells,
                            std::size_t mergedPlacement, std::uint32_t& blankCells) const;
    std::size_t indexOf(const Table& table, const TokenMasks& masks, int blank,
                        std::size_t mergedPlacement) const;
    Layout layoutOf(const Table& table, std::size_t placement) const;
    // entriesOf's work, built twice on x86: counting bits by hand, and with the processor's
    // own instruction where it has one.
    Entries gatherEntries(const Cells& cells) const;
    Entries entriesByHand(const Cells& cells) const;
    Entries entriesCountingBits(const Cells& cells) const;
    bool fill(const Table& table, const Board& board, std::stop_token stop);
    template <typename Reach>
    void forEachClick(const Table& table, const Layout& layout, std::size_t placement, int blank,
                      Reach&& reach) const;

    int _colCt = 0;
    int _rowCt = 0;
    int _cellCt = 0;
    std::uint32_t _open = 0; // cells that are not fixed tiles
    int _room = 0;           // cells left to the unit tiles and the blank
    std::vector<Merged> _merged;
    std::size_t _mergedPlacements = 1;
    std::vector<std::uint32_t> _mergedCells; // per placement of the merged pieces; ~0: overlap
    std::vector<std::uint32_t> _pieceCells;  // per placement of the merged pieces, per piece
    // The next cell in each of the four directions (Left, Right, Up, Down), -1 off the board.
    std::array<std::array<int, 4>, maxSolverCells> _neighbour{};
    std::vector<Table> _tables;
    // All tables' entries in one block: mapped as a whole, it goes back to the system with the
    // tables, where tables under a megabyte each would stay in the heap.
    PageVector<std::uint8_t> _entries;
    // Square boards that look the same turned over their diagonal: the cell and the kind of
    // tile each cell and kind becomes (empty when the board is not like that).
    std::vector<std::uint8_t> _mirror;
    std::vector<std::uint8_t> _mirrorKind;
    bool _exact = false;
};

} // namespace vardello
