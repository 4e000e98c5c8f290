// Searches over whole positions of the boards of up to 16 cells, guided by GroupDistances.
//
// Two clicks in a row along one axis are never needed (together they are one click, or none),
// so both searches alternate between clicks along the blank's row and along its column.
#pragma once

#include "board.h"
#include "groupdistances.h"

#include <optional>
#include <stop_token>
#include <vector>

namespace vardello {

// Best-first on clicks made + weight × the tables' bound: weight 1 gives a shortest solution
// (given the nodes), larger weights get there sooner with longer ones. nullopt when not found
// within `maxNodes` positions or stopped (`stopped` tells which).
std::optional<std::vector<Step>>
searchSmallBoard(const Board& board, const GroupDistances& distances, const Cells& start,
                 double weight, std::size_t maxNodes, std::stop_token stop, bool& stopped);

// The solver's search on these boards: best-first from careful weights to greedy ones, each
// with a budget of positions. The careful tries give answers close to the shortest and finish
// most positions within milliseconds; the greedy ones catch the few that would take long.
// nullopt when every try ran out of positions or `stop` was requested.
std::optional<std::vector<Step>> solveSmallBoard(const Board& board,
                                                 const GroupDistances& distances,
                                                 const Cells& start, std::stop_token stop);

// A shortest solution, by deepening searches bounded by the tables' bound; keeps nothing but
// the path it is on, so it may visit `maxNodes` positions, many of them more than once.
// nullopt past that or when stopped. For measuring the solver's answers against the best.
std::optional<std::vector<Step>> searchShortestSmall(const Board& board,
                                                     const GroupDistances& distances,
                                                     const Cells& start, std::size_t maxNodes,
                                                     std::stop_token stop);

} // namespace vardello
