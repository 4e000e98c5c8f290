// Searches over whole positions of the boards of up to 16 open cells (fixed tiles aside),
// guided by GroupDistances.
//
// Two clicks in a row along one axis are never needed (together they are one click, or none),
// so the searches alternate between clicks along the blank's row and along its column.
#pragma once

#include "board.h"
#include "groupdistances.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace vardello {

class LookAlikes;

// The solver's way on these boards: the tables, filled once, and best-first searches from
// careful weights to greedy ones, each with a budget of positions. The careful tries give
// answers close to the shortest and finish most positions within milliseconds; the greedy ones
// catch the few that would take long.
//
// Where look-alikes, or the cells the blank may end on, lie far apart (the plus-sign designs),
// each table picks whichever is nearest for its own group and the bound leads the search in
// several directions at once. There the search runs on the board with its tiles told apart
// and the layout's position as the goal, one look-alike standing for each home: for every
// question the assignment that the tables rate nearest among those the clicks can reach.
// Measured on the plus-sign designs: answers as short on average as without, and 95 in 100
// within about 25 ms where it took up to 90. Committing to one solved position costs clicks
// where another is nearer: a short try on the game's own board follows, and the shorter
// answer is taken.
class SmallSearch {
public:
    // Fills the tables; nullopt when stopped, or for a board of more than 16 open cells.
    static std::optional<SmallSearch> of(std::shared_ptr<const Board> board,
                                         GroupDistances::Budget budget, std::stop_token stop);

    // Clicks from `start` (a position of the board given to of()) to a solved position; nullopt
    // when every try ran out of positions or `stop` was requested.
    std::optional<std::vector<Step>> solve(const Cells& start, std::stop_token stop) const;

private:
    SmallSearch(std::shared_ptr<const Board> board, GroupDistances distances)
        : _board(std::move(board)), _distances(std::move(distances)) {}

    std::shared_ptr<const Board> _board; // the board searched: the game's or its tiles apart
    GroupDistances _distances;
    // Tiles apart: how the game's board's positions become the searched board's.
    std::shared_ptr<const LookAlikes> _lookAlikes;
    // Tiles apart: the game's board and its own tables, for a short try that may end on
    // another of its solved positions.
    std::shared_ptr<const Board> _game;
    std::optional<GroupDistances> _gameDistances;
};

} // namespace vardello
