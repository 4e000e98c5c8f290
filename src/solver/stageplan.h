// Which goal cells a stage-by-stage solver fills together, and in which order.
//
// A stage brings a group of pieces home while the groups before it stand still. Standing
// pieces must never leave a cell that unit tiles can enter from one side only: whatever is in
// such a pocket can never be changed again (the blank that goes in pulls the same tile back
// out). Nor may they cut a region off from the blank's home, or pin a merged piece away from
// its goal. So a group grows until locking it leaves none of these; the cell by a fixed tile in
// a corner, for instance, is filled together with the corner.
#pragma once

#include "board.h"

#include <vector>

namespace vardello {

// The order in which the stages fill the board: rows from the top, the last two rows column by
// column (or columns from the left, the last two columns row by row), each of the leading
// lines from its near end or from its far end; or the cells farthest from the blank's home
// first (rows or columns breaking ties), which leaves the last pieces round the blank's home.
struct StageOrder {
    bool columnsFirst = false;
    bool fromFarEnd = false;
    bool byDistance = false;
};

struct StagePlan {
    StageOrder order;
    std::vector<std::vector<int>> groups; // goal cells per stage, in the order they are filled
    double cost = 0;                      // how many positions its stages may have to look at
    int weight = 0; // of the stage searches' guide: 0 breadth first (see solveInStages)
};

// The plan for one order. Once `lastGroupPieces` pieces or fewer are left, they form the last
// group, searched as a whole. With `growGroups` a group grows until locking it leaves no
// pocket (see above); without, each group is one piece, and the last group waits until the
// cells left form a region without pockets or narrows.
StagePlan planStages(const Board& board, StageOrder order, int lastGroupPieces, bool growGroups);

// The plans to try on a board: grown groups searched with a guide, cheapest first, then one
// piece a group searched breadth first. Each kind solves positions the other stalls on (the
// first the boards with pockets, the second boards where look-alike tiles must pair up).
std::vector<StagePlan> stagePlans(const Board& board, int lastGroupPieces);

} // namespace vardello
