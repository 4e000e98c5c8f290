// The solver's search, on every board: layer by layer over whole positions, the best few
// hundred or thousand of each layer kept, led by group distance tables.
//
// The guide is GroupDistances::disjoint cut in three orders (by rows, by columns, by quarters):
// every table follows a few tiles exactly, together with the blank and every merged piece.
// One click slides up to four tiles of several groups, so the sum of the entries overcounts and
// is a guide, not a bound; it sees, for every tile, how the others of its group, the blank and
// the merged pieces stand in its way, which no bound of a few tiles does. Measured on the small
// boards, its answers come nearer the shortest than a best-first search led by the largest
// entry (which does bound the clicks left) finds in the same time.
#pragma once

#include "board.h"
#include "groupdistances.h"

#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>
#include <vector>

namespace vardello {

class LookAlikes;

class GroupGuide {
public:
    // The tables of `board`, none over `perTable` entries. Where its look-alikes can be told
    // apart in a few ways only (LookAlikes, 2 to 6 assignments), they are made for the board
    // with its tiles apart: each table then knows which copy goes where, instead of leading
    // each copy to whichever home is nearest and the search towards a twin of the solved
    // position that the clicks cannot reach. nullopt when stopped, or when the tables would be
    // too many for a position's entries.
    static std::optional<GroupGuide> of(const std::shared_ptr<const Board>& board,
                                        std::size_t perTable, std::stop_token stop);
    // The guides a search of `board` asks: one, or where the board has a few solved positions
    // (the plus-sign designs: the blank at either end), one for each, its tiles told apart by
    // that position alone, so that each beam heads for one of them (a guide that rates every
    // table's nearest solved position leads a beam to none). nullopt as for of().
    static std::optional<std::vector<GroupGuide>> allOf(const std::shared_ptr<const Board>& board,
                                                        std::size_t perTable, std::stop_token stop);

    // The board the tables are made for: the game's, or the same with its tiles apart.
    const Board& searched() const { return *_searched; }
    // A position of the game's board as a position of the searched one: its look-alikes told
    // apart the way the clicks can solve and the tables rate nearest. nullopt when none is.
    std::optional<Cells> assign(const Cells& start) const;
    // The guide of a position of the searched board: the sum of every table's entry plus five
    // times the largest (a large entry is a group far from home, which the sum would let
    // others make up for); -1 where some table says no clicks solve it.
    int of(const Cells& searched) const;
    // The same for a position of the game's board: on tiles apart, the lowest over every way to
    // tell them apart, whatever the order of the pieces says; -1 where none is solvable.
    int ofAnyAssignment(const Cells& game) const;
    std::size_t bytes() const;

private:
    GroupGuide() = default;
    // The tables for `searched`: the board itself, or the same with its tiles told apart.
    static std::optional<GroupGuide> forBoard(std::shared_ptr<const Board> searched,
                                              std::shared_ptr<const LookAlikes> lookAlikes,
                                              std::size_t perTable, std::stop_token stop);
    std::shared_ptr<const Board> _searched;
    std::shared_ptr<const LookAlikes> _lookAlikes; // null where the tiles are not told apart
    std::vector<GroupDistances> _sets;
};

// Clicks from `start` (a position of guide.searched()) to a solved position, by a beam of
// `width` positions a layer: every position one click from the layer before (none along the
// axis of the click that made it), those met before left out, three quarters of the width the
// best by the guide and the last quarter shared evenly by the places of the merged pieces (every
// table charges for a displaced merged piece, so without them the rooms the pieces wall off
// would never be opened again). Gives up (nullopt) when the best of a layer has not improved for
// 40 layers, or when stopped (`stopped` tells which).
std::optional<std::vector<Step>> searchBeam(const GroupGuide& guide, const Cells& start,
                                            std::size_t width, std::stop_token stop, bool& stopped);

// Clicks from `start` (a position of `board`, the game's) to a solved position, by depth-first
// searches below a limit on clicks made + the guide (the lowest of the guides'
// GroupGuide::ofAnyAssignment), the limit raised after each: the search of last resort. It
// keeps only the path it is on, so it cannot run out of room, and every solution is below some
// limit, so it finds one from every position the clicks can solve, given the time. nullopt
// only when stopped.
std::optional<std::vector<Step>> searchDeepening(const Board& board,
                                                 std::span<const GroupGuide> guides,
                                                 const Cells& start, std::stop_token stop);

// The solver's search: a beam of each width in turn, 300 positions a layer, then 1,200, 4,800
// and 19,200, on every guide (GroupGuide::allOf), the shortest answer of the first width that
// gives one; where every width gives up, searchDeepening. `by` names the search that answered
// ("beam 300" to "beam 19200", "deepening"). nullopt only when stopped.
std::optional<std::vector<Step>> searchGuided(const Board& board,
                                              std::span<const GroupGuide> guides,
                                              const Cells& start, std::stop_token stop,
                                              std::string_view& by);

} // namespace vardello
