// The solver's token board: built once from a grid, shared by every position of that board.
#include "board.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

namespace vardello {

// Turns a grid into a compact board of token numbers and translates between grids, positions and
// the keys they show. Board::of numbers the pieces and lists every solved position; the result is
// shared as const, so positions are plain token arrays that mean something only with their board.
// tilesApart copies such a board and gives repeated tiles tokens of their own, leaving the source
// as it was. The rest reads positions: cellsOf fills one in, keysOf maps it back to keys, isSolved
// and isGoal test it, and applySteps replays clicks through TokenBoard::forEachClick.
Direction directionOf(int directionIndex) {
    static constexpr Direction byIndex[4] = {Direction::Left, Direction::Right, Direction::Up,
                                             Direction::Down};
    return byIndex[directionIndex];
}

namespace {

// Index of the wall entry in `tokens`. Board::of puts the blank at 0 and the wall at 1 before any
// piece, so a token above this one is a unit tile or a merged piece; the `> wallToken` and `<=
// wallToken` tests rely on that order.
constexpr std::uint8_t wallToken = 1;

std::size_t at(int cell) {
    return static_cast<std::size_t>(cell);
}

} // namespace

std::shared_ptr<const Board> Board::of(const Grid& grid) {
    const int colCt = grid.colCt();
    const int rowCt = grid.rowCt();
    // Cells holds 32 tokens and the wall mask has 32 bits, so a larger board would index and shift
    // past both.
    if (colCt * rowCt > maxSolverCells) {
        throw std::invalid_argument("board too large for the solver");
    }
    auto board = std::make_shared<Board>();
    board->colCt = colCt;
    board->rowCt = rowCt;
    board->cellCt = colCt * rowCt;
    board->tokens = {TokenInfo{TokenShape::Blank, 1}, TokenInfo{TokenShape::Wall, 1}};
    board->_keys = {{grid.blankTileKey()}, {0}};
    board->_blankKey = grid.blankTileKey();

    const TileKeyMatrix solution = grid.solutionTileKeyMatrix();
    board->_solution.resize(at(board->cellCt));
    for (int y = 0; y < rowCt; ++y) {
        for (int x = 0; x < colCt; ++x) {
            // The solution matrix is indexed column first, while the flat array runs row by row.
            board->_solution[at(y * colCt + x)] =
                solution[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        }
    }

    // Tokens in layout order: unit tiles by key, every merged piece on its own, fixed tiles
    // as walls. Pieces never change order, so every position of a board numbers alike.
    std::map<TileKey, std::uint8_t> unitTokens;
    // How many unit tiles show each key; a solved position has to use up exactly these.
    std::map<TileKey, int> unitCounts;
    auto addToken = [&](TokenInfo info, std::vector<TileKey> keys) {
        // The highest token is therefore 249, which keeps 0xFF free to mark a cell not yet filled
        // in the goal search below.
        if (board->tokens.size() >= 250) {
            throw std::invalid_argument("too many kinds of piece for the solver");
        }
        board->tokens.push_back(info);
        board->_keys.push_back(std::move(keys));
        return static_cast<std::uint8_t>(board->tokens.size() - 1);
    };
    // A merged piece slides only along its own axis (forEachClick stops at one lying across the
    // walk), so its line is fixed for good and the goal search has only its offset in that line to
    // try.
    struct Merged {
        std::uint8_t token;
        int line; // the row of a horizontal piece, the column of a vertical one
        bool horizontal;
    };
    std::vector<Merged> merged;
    for (const auto& piece : grid.pieces()) {
        if (!piece->isMovable()) {
            board->_pieceTokens.push_back(wallToken);
            for (int x = piece->LeftX(); x < piece->LeftX() + piece->width(); ++x) {
                for (int y = piece->TopY(); y < piece->TopY() + piece->height(); ++y) {
                    board->_wallMask |= 1U << (y * colCt + x);
                }
            }
        } else if (piece->width() == 1 && piece->height() == 1) {
            const TileKey key = piece->TileKey(0);
            if (!unitTokens.contains(key)) {
                unitTokens[key] = addToken(TokenInfo{TokenShape::Unit, 1}, {key});
            }
            ++unitCounts[key];
            board->_pieceTokens.push_back(unitTokens[key]);
        } else {
            const bool horizontal = piece->height() == 1;
            const std::uint8_t token = addToken(
                TokenInfo{horizontal ? TokenShape::Horizontal : TokenShape::Vertical,
                          static_cast<std::uint8_t>(horizontal ? piece->width() : piece->height())},
                piece->tileKeys());
            board->_pieceTokens.push_back(token);
            merged.push_back({token, horizontal ? piece->TopY() : piece->LeftX(), horizontal});
        }
    }

    // The solved positions: every way to place the merged pieces in their lines where the
    // solution shows their keys, the blank on a cell showing its key, and unit tiles on the
    // rest, key for key. A scrambled grid no longer says where its pieces belong, so the goals
    // come from the solution's keys alone.
    Cells start;
    for (int c = 0; c < board->cellCt; ++c) {
        start.token[at(c)] = (board->_wallMask >> c) & 1U ? wallToken : 0xFF;
    }
    std::vector<Cells>& goals = board->_goals;
    // Places merged piece number `m` at each offset that fits, then recurses for the next one.
    // Each level passes on its own copy, so nothing has to be undone on the way back. Once all are
    // placed, the blank and the unit tiles fill what is left.
    std::function<void(std::size_t, Cells&)> place = [&](std::size_t m, Cells& cells) {
        if (m == merged.size()) {
            const int free = static_cast<int>(
                std::count(cells.token.begin(), cells.token.begin() + board->cellCt, 0xFF));
            // Runs from the last cell down, so for one placement of the merged pieces the goal
            // with the blank furthest on comes first; blankHome() and tilesApart(0) take the front
            // goal. With solution keys 1, 2, 9, 9 on a 2 by 2 board, blank key 9 and one unit tile
            // of key 9, the blank goes to cell 3 first, then to cell 2: two goals.
            for (int blank = board->cellCt - 1; blank >= 0; --blank) {
                if (cells.token[at(blank)] != 0xFF ||
                    board->_solution[at(blank)] != board->_blankKey) {
                    continue;
                }
                Cells goal = cells;
                goal.token[at(blank)] = 0;
                goal.blank = static_cast<std::uint8_t>(blank);
                std::map<TileKey, int> counts;
                bool ok = true;
                for (int c = 0; c < board->cellCt && ok; ++c) {
                    if (goal.token[at(c)] == 0xFF) {
                        const auto unit = unitTokens.find(board->_solution[at(c)]);
                        // An open cell whose key no unit tile shows belongs to a merged piece that
                        // was placed elsewhere, so this placement is no goal.
                        ok = unit != unitTokens.end();
                        if (ok) {
                            goal.token[at(c)] = unit->second;
                            ++counts[unit->first];
                        }
                    }
                }
                // Equal counts per key mean the grid's own tiles, no more and no fewer, fill the
                // open cells.
                if (ok && counts == unitCounts &&
                    free - 1 == static_cast<int>(std::count_if(
                                    goal.token.begin(), goal.token.begin() + board->cellCt,
                                    [&](std::uint8_t t) {
                                        return t > wallToken &&
                                               board->tokens[t].shape == TokenShape::Unit;
                                    }))) {
                    goals.push_back(goal);
                }
            }
            return;
        }
        const Merged& piece = merged[m];
        const int length = board->tokens[piece.token].length;
        const int span = piece.horizontal ? colCt : rowCt;
        const std::vector<TileKey>& keys = board->_keys[piece.token];
        // A piece of length 2 in a line of 4 gets offsets 0, 1 and 2.
        for (int offset = 0; offset + length <= span; ++offset) {
            bool fits = true;
            for (int i = 0; i < length && fits; ++i) {
                const int c = piece.horizontal ? piece.line * colCt + offset + i
                                               : (offset + i) * colCt + piece.line;
                fits = cells.token[at(c)] == 0xFF && board->_solution[at(c)] == keys[at(i)];
            }
            if (!fits) {
                continue;
            }
            Cells next = cells;
            for (int i = 0; i < length; ++i) {
                const int c = piece.horizontal ? piece.line * colCt + offset + i
                                               : (offset + i) * colCt + piece.line;
                next.token[at(c)] = piece.token;
            }
            place(m + 1, next);
        }
    };
    place(0, start);
    // blankHome() reads the first goal without a check, so a board must never leave here with
    // none.
    if (goals.empty()) {
        throw std::logic_error("board without a solved position");
    }
    // Unused cells past the board stay blank-token zero in every position.
    for (Cells& goal : goals) {
        // Equality of Cells compares all 32 tokens, so a leftover value here would make isGoal
        // miss a solved position.
        std::fill(goal.token.begin() + board->cellCt, goal.token.end(), std::uint8_t{0});
    }
    return board;
}

// Walks the chosen goal in cell order: the first tile of each token keeps its token and key, each
// later copy gets a new token and a new key, written into the goal and the solution alike. With
// four tokens so far and goal cells 2, 3, 2, the last cell becomes token 4. Throws
// std::out_of_range for a goal index that does not exist.
std::shared_ptr<const Board> Board::tilesApart(std::size_t goalIndex) const {
    auto apart = std::make_shared<Board>(*this);
    Cells goal = _goals.at(goalIndex);
    // Starts above every key of the solution and the blank's, so no new key can collide with one
    // in use.
    TileKey fresh = std::max(_blankKey, *std::max_element(_solution.begin(), _solution.end())) + 1;
    std::vector<bool> seen(tokens.size(), false);
    for (int c = 0; c < cellCt; ++c) {
        const std::uint8_t token = goal.token[at(c)];
        if (token <= wallToken || tokens[token].shape != TokenShape::Unit) {
            continue;
        }
        if (!seen[token]) {
            seen[token] = true;
            continue;
        }
        if (apart->tokens.size() >= 250) {
            throw std::invalid_argument("too many kinds of piece for the solver");
        }
        apart->tokens.push_back(TokenInfo{TokenShape::Unit, 1});
        apart->_keys.push_back({fresh});
        apart->_solution[at(c)] = fresh++;
        goal.token[at(c)] = static_cast<std::uint8_t>(apart->tokens.size() - 1);
    }
    // The blank gets a key of its own too: that position is the only solved one.
    apart->_blankKey = fresh;
    apart->_keys[0] = {fresh};
    apart->_solution[goal.blank] = fresh;
    apart->_goals = {goal};
    return apart;
}

// `stored` needs at least cellCt entries in this board's token numbering; the blank is found by
// its token 0.
Cells Board::cellsOf(const std::vector<std::uint8_t>& stored) const {
    Cells cells;
    for (int c = 0; c < cellCt; ++c) {
        cells.token[static_cast<std::size_t>(c)] = stored[static_cast<std::size_t>(c)];
        if (stored[static_cast<std::size_t>(c)] == 0) {
            cells.blank = static_cast<std::uint8_t>(c);
        }
    }
    return cells;
}

// Pieces are matched to tokens by index alone, so the grid must list its pieces in the same order
// as the one the board was built from.
Cells Board::cellsOf(const Grid& grid) const {
    Cells cells;
    const auto& pieces = grid.pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = *pieces[i];
        for (int x = piece.LeftX(); x < piece.LeftX() + piece.width(); ++x) {
            for (int y = piece.TopY(); y < piece.TopY() + piece.height(); ++y) {
                cells.token[at(y * colCt + x)] = _pieceTokens[i];
            }
        }
    }
    cells.blank = static_cast<std::uint8_t>(grid.blankCell().y * colCt + grid.blankCell().x);
    cells.token[cells.blank] = 0;
    return cells;
}

std::vector<TileKey> Board::keysOf(const Cells& cells) const {
    std::vector<TileKey> keys(at(cellCt));
    for (int c = 0; c < cellCt; ++c) {
        const std::uint8_t token = cells.token[at(c)];
        switch (tokens[token].shape) {
        case TokenShape::Blank:
            keys[at(c)] = _blankKey;
            break;
        case TokenShape::Wall:
            // The wall token stands for many different fixed tiles and has no keys of its own, so
            // the key comes from the cell.
            keys[at(c)] = _solution[at(c)];
            break;
        case TokenShape::Unit:
            keys[at(c)] = _keys[token][0];
            break;
        case TokenShape::Horizontal:
        case TokenShape::Vertical: {
            // The offset inside the piece: how many cells of it lie before this one.
            const int stride = tokens[token].shape == TokenShape::Horizontal ? 1 : colCt;
            int offset = 0;
            // Counts back over cells of the same token, which works because no two merged pieces
            // share one. On a board 4 wide with a horizontal piece on cells 5 and 6, cell 6 steps
            // back to 5, stops at 4 and shows the piece's key 1. The row test keeps a horizontal
            // walk from running on into the row above.
            for (int p = c - stride; p >= 0 && cells.token[at(p)] == token &&
                                     (stride == colCt || p / colCt == c / colCt);
                 p -= stride) {
                ++offset;
            }
            keys[at(c)] = _keys[token][at(offset)];
            break;
        }
        }
    }
    return keys;
}

// Compares keys, not tokens, so a tile that shows the blank's key may trade places with the blank
// and the position still counts.
bool Board::isSolved(const Cells& cells) const {
    return keysOf(cells) == _solution;
}

// Compares token arrays with the listed goals and builds no keys, unlike isSolved.
bool Board::isGoal(const Cells& cells) const {
    return std::any_of(_goals.begin(), _goals.end(),
                       [&](const Cells& goal) { return goal == cells; });
}

void applySteps(const TokenBoard& board, Cells& cells, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        std::optional<Cells> after;
        // `next` refers to the walk's working copy, which changes with the next click, so the
        // match is copied out. `cells` is replaced only after the walk, because each direction
        // starts again from it.
        board.forEachClick(cells, 0, [&](const Cells& next, Step click) {
            if (!after && click == step) {
                after = next;
            }
        });
        // The steps before the failing one stay applied to `cells`.
        if (!after) {
            throw std::logic_error("solver step is not a legal click");
        }
        cells = *after;
    }
}

// Keys are compared token by token, so on equal boards a token number shows the same keys. A board
// from tilesApart never equals its source, since its blank key is new.
bool Board::sameBoardAs(const Board& other) const {
    return colCt == other.colCt && rowCt == other.rowCt && _keys == other._keys &&
           _pieceTokens == other._pieceTokens && _solution == other._solution &&
           _blankKey == other._blankKey && _wallMask == other._wallMask;
}

} // namespace vardello
