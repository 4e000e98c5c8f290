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
// several directions at once. There the search runs on boards with the tiles told apart, one
// for each solved position of the game's board (on the plus-sign designs, the blank at either
// end), each with that position as its goal and tables of its own; one look-alike stands for
// each home, for every question the assignment that the tables rate nearest among those the
// clicks can reach. The careful try runs towards every solved position, and where none
// answers, the greedier ones towards the one it came nearest to, with a short look towards the
// others for a shorter answer.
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

    std::shared_ptr<const Board> _board; // the game's
    GroupDistances _distances;
    // Tiles apart: per solved position of the game's board, how its positions become those of
    // the board whose one solved position that is, and that board's tables.
    struct Apart {
        std::shared_ptr<const LookAlikes> lookAlikes;
        GroupDistances distances;
    };
    std::vector<Apart> _aparts;
};

} // namespace vardello
