// Look-alike tiles told apart: a board's positions as positions of the same board with every
// tile on a token of its own (Board::tilesApart), for searches that go for one solved position.
//
// Telling tiles apart commits to one solved position: of the ways to give the look-alikes of a
// position their own tokens, only those whose order the clicks can put right lead anywhere, and
// of those a search goes best for the one its guide rates nearest.
#pragma once

#include "board.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vardello {

class LookAlikes {
public:
    // The look-alikes told apart by their cells in the solved position board->goals()[goal].
    explicit LookAlikes(const std::shared_ptr<const Board>& board, std::size_t goal = 0);

    // The board with its tiles apart.
    const std::shared_ptr<const Board>& apart() const { return _apart; }
    // How many ways there are to tell the look-alikes of a position apart.
    std::size_t assignmentCt() const { return _assignmentCt; }

    // Whether the clicks can take a position of the apart board to its solved position, as far
    // as the order of its pieces tells.
    bool solvable(const Cells& apart) const;
    // A position of the board (its look-alikes on one token) with its look-alikes told apart:
    // of the assignments that the clicks can solve, the one `rate` rates lowest (a rating below
    // zero rules one out). nullopt when none is left.
    std::optional<Cells> assign(const Cells& start,
                                const std::function<int(const Cells&)>& rate) const;
    // The lowest rating over every way to tell the look-alikes of `start` apart, whatever the
    // order of the pieces says (-1 when every one is ruled out).
    int lowest(const Cells& start, const std::function<int(const Cells&)>& rate) const;

private:
    // Calls visit(apart) for every way to tell the look-alikes of `start` apart.
    void forEachAssignment(const Cells& start,
                           const std::function<void(const Cells&)>& visit) const;

    std::shared_ptr<const Board> _apart;
    // For each token of the board, the tokens of its look-alikes on the apart board, and for
    // every piece's cell the cell it has in the solved position.
    std::vector<std::vector<std::uint8_t>> _copies;
    std::vector<std::uint8_t> _homeOf;
    std::size_t _assignmentCt = 1;
};

} // namespace vardello
