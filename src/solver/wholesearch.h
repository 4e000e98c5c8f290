// A best-first search over the whole board, for boards whose merged pieces and fixed tiles
// split the board into parts that a stage-by-stage solver walls in. Nothing is ever locked:
// the search may take placed tiles out again, which is what those boards need.
//
// Its guide is a table per kind of tile: how many clicks one tile of that kind needs to reach
// a cell showing its key, from every cell, with the blank in every cell and the merged pieces
// anywhere along their lines (the other tiles count as "any tile"). The tables see pockets,
// corridors and the way merged pieces carry the blank across; their sum overestimates, so the
// answers are not the shortest, which the shortening pass partly makes up for.
#pragma once

#include "board.h"
#include "groupdistances.h"

#include <optional>
#include <stop_token>
#include <vector>

namespace vardello {

class TileDistances {
public:
    // Builds the tables; nullopt when stopped, or when the board has too many merged piece
    // placements for them to be small.
    static std::optional<TileDistances> of(const Board& board, std::stop_token stop);

    // The sum over the tiles of their distances, plus how far each merged piece is from home;
    // only the kinds of piece that `targets` (a mask of cells) shows count.
    int estimate(const Cells& cells, std::uint32_t targets) const;

private:
    int mergedIndex(const Cells& cells) const;

    const Board* _board = nullptr;
    struct Merged {
        std::uint8_t token;
        bool horizontal;
        int line;
        int home; // offset of the goal position along the line
        int stride;
    };
    std::vector<Merged> _merged;
    int _configCt = 1;
    // Per token: distance for (tile cell, blank cell, merged index); empty for non-units.
    std::vector<std::vector<std::uint8_t>> _distance;
    std::vector<std::uint32_t> _homeOf; // per token: the cells of the goal that show it
};

// Clicks from `start` to a solved position, or nullopt when not found within `maxNodes`
// positions or stopped (`stopped` tells which).
// `targets` names the cells that must show the goal's pieces at the end (all cells: a solved
// board).
std::optional<std::vector<Step>> searchWholeBoard(const Board& board, const TileDistances& guide,
                                                  const Cells& start, std::uint32_t targets,
                                                  std::size_t maxNodes, int weight,
                                                  std::stop_token stop, bool& stopped);

// The same search led by sets of tables that split the kinds of tile between them
// (GroupDistances::disjoint), each set cut along other lines: clicks are weighed against the
// sum of every table's entry, each set counting the clicks once (and `care` more, for a
// search that keeps closer to the shortest: each care finds answers where the other stalls).
// One table follows a few
// tiles exactly, together with the blank and every merged piece, so the guide sees the
// corridors and pockets the merged pieces make for those tiles together, where the tables
// above see one tile at a time. On the 5×5 boards with two long pieces its answers are less
// than half as long.
// The guide of that search for one position: the sum of every set's entries.
int groupGuideSum(const std::vector<GroupDistances>& guides, const Cells& cells);
std::optional<std::vector<Step>> searchWithGroups(const Board& board,
                                                  const std::vector<GroupDistances>& guides,
                                                  const Cells& start, std::size_t maxNodes,
                                                  int care, std::stop_token stop, bool& stopped);

} // namespace vardello
