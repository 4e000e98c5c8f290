// Look-alikes told apart: see lookalikes.h.
#include "lookalikes.h"

#include <algorithm>
#include <array>

namespace vardello {

namespace {

// A piece's label in a position: its token and, for a merged piece, which of its cells.
int labelAt(const Board& board, const Cells& cells, int cell) {
    const std::uint8_t token = cells.token[static_cast<std::size_t>(cell)];
    const TokenShape shape = board.tokens[token].shape;
    if (shape != TokenShape::Horizontal && shape != TokenShape::Vertical) {
        return 4 * token;
    }
    const int stride = shape == TokenShape::Horizontal ? 1 : board.colCt;
    int offset = 0;
    for (int c = cell - stride; c >= 0 && cells.token[static_cast<std::size_t>(c)] == token &&
                                (stride != 1 || c / board.colCt == cell / board.colCt);
         c -= stride) {
        ++offset;
    }
    return 4 * token + offset;
}

} // namespace

LookAlikes::LookAlikes(const std::shared_ptr<const Board>& board, std::size_t goalIndex)
    : _apart(board->tilesApart(goalIndex)) {
    const Cells& goal = board->goals().at(goalIndex);
    const Cells& apartGoal = _apart->goals().front();
    _copies.resize(board->tokens.size());
    _homeOf.assign(4 * _apart->tokens.size(), 0);
    for (int c = 0; c < board->cellCt; ++c) {
        const auto cell = static_cast<std::size_t>(c);
        if (goal.token[cell] > 1 && board->tokens[goal.token[cell]].shape == TokenShape::Unit) {
            _copies[goal.token[cell]].push_back(apartGoal.token[cell]);
        }
        _homeOf[static_cast<std::size_t>(labelAt(*_apart, apartGoal, c))] =
            static_cast<std::uint8_t>(c);
    }
    for (const std::vector<std::uint8_t>& copies : _copies) {
        for (std::size_t n = 2; n <= copies.size(); ++n) {
            _assignmentCt *= n;
        }
    }
}

// Whether the clicks can take a position of the board with its tiles apart to its solved
// position, as far as the order of its pieces tells: every click is a run of slides, each
// swapping the blank with a tile (or moving a merged piece of n cells, n + 1 of them round), so
// the pieces' order changes its evenness exactly as often as the blank changes the colour of
// its cell on a chessboard.
bool LookAlikes::solvable(const Cells& apart) const {
    const Board& board = *_apart;
    std::array<bool, maxSolverCells> seen{};
    int swaps = 0;
    for (int start = 0; start < board.cellCt; ++start) {
        if (seen[static_cast<std::size_t>(start)] || ((board.wallMask() >> start) & 1U) != 0) {
            continue;
        }
        int length = 0;
        for (int c = start; !seen[static_cast<std::size_t>(c)];
             c = _homeOf[static_cast<std::size_t>(labelAt(board, apart, c))]) {
            seen[static_cast<std::size_t>(c)] = true;
            ++length;
        }
        swaps += length - 1;
    }
    const int home = board.goals().front().blank;
    const int colourChanges = (apart.blank % board.colCt + apart.blank / board.colCt +
                               home % board.colCt + home / board.colCt);
    return (swaps + colourChanges) % 2 == 0;
}

void LookAlikes::forEachAssignment(const Cells& start,
                                   const std::function<void(const Cells&)>& visit) const {
    // The cells of each kind with look-alikes, and every order of its copies over them.
    struct Kind {
        std::vector<int> cells;
        std::vector<std::uint8_t> order;
    };
    std::vector<Kind> kinds;
    Cells apart = start;
    for (std::size_t t = 0; t < _copies.size(); ++t) {
        if (_copies[t].size() < 2) {
            continue;
        }
        Kind kind;
        for (int c = 0; c < _apart->cellCt; ++c) {
            if (start.token[static_cast<std::size_t>(c)] == t) {
                kind.cells.push_back(c);
            }
        }
        kind.order = _copies[t];
        std::sort(kind.order.begin(), kind.order.end());
        kinds.push_back(std::move(kind));
    }
    int tried = 0;
    // Every combination of orders, up to a few hundred of them (a board of 16 cells with two
    // pairs of look-alikes has four).
    auto tryAll = [&](auto& self, std::size_t k) -> void {
        if (k == kinds.size()) {
            ++tried;
            visit(apart);
            return;
        }
        Kind& kind = kinds[k];
        do {
            for (std::size_t i = 0; i < kind.cells.size(); ++i) {
                apart.token[static_cast<std::size_t>(kind.cells[i])] = kind.order[i];
            }
            self(self, k + 1);
        } while (tried < 720 && std::next_permutation(kind.order.begin(), kind.order.end()));
    };
    tryAll(tryAll, 0);
}

// The position with its look-alikes told apart: of the assignments that the clicks can solve,
// the one the tables rate nearest. nullopt when the tables see none of them solvable.
std::optional<Cells> LookAlikes::assign(const Cells& start,
                                        const std::function<int(const Cells&)>& rate) const {
    std::optional<Cells> best;
    int bestRating = 0;
    forEachAssignment(start, [&](const Cells& apart) {
        if (!solvable(apart)) {
            return;
        }
        const int rating = rate(apart);
        if (rating >= 0 && (!best || rating < bestRating)) {
            best = apart;
            bestRating = rating;
        }
    });
    return best;
}

int LookAlikes::lowest(const Cells& start, const std::function<int(const Cells&)>& rate) const {
    int best = -1;
    forEachAssignment(start, [&](const Cells& apart) {
        const int rating = rate(apart);
        if (rating >= 0 && (best < 0 || rating < best)) {
            best = rating;
        }
    });
    return best;
}

} // namespace vardello
