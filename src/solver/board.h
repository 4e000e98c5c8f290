// The solver's view of one board: pieces reduced to tokens on a flat array of cells, the line
// moves of a click on such an array, and the positions that count as solved.
//
// A token names what stands in a cell. Unit tiles with equal keys share a token (they are
// interchangeable), every merged piece has a token of its own, and fixed tiles share the wall
// token (they never move, so they always show their solved keys). Cells are numbered rows from
// the top, each row from the left: cell = y * colCt + x.
#pragma once

#include "model/direction.h"
#include "model/grid.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vardello {

inline constexpr int maxSolverCells = 32;

enum class TokenShape : std::uint8_t { Blank, Unit, Horizontal, Vertical, Wall };

struct TokenInfo {
    TokenShape shape = TokenShape::Unit;
    std::uint8_t length = 1;
};

// A position on a token board. The blank's cell is kept alongside, so nobody searches for it.
struct Cells {
    std::array<std::uint8_t, maxSolverCells> token{};
    std::uint8_t blank = 0;

    friend bool operator==(const Cells& a, const Cells& b) { return a.token == b.token; }
};

// A click on a token board: the top-left cell of the clicked piece and the direction index
// (0 Left, 1 Right, 2 Up, 3 Down: the way the line moves).
struct Step {
    std::uint8_t cell = 0;
    std::uint8_t direction = 0;

    friend bool operator==(const Step&, const Step&) = default;
};

// The steps of a search from its first node (index 0) to `node`, each node knowing its parent.
template <typename Nodes> std::vector<Step> stepsTo(const Nodes& nodes, std::uint32_t node) {
    std::vector<Step> steps;
    for (std::uint32_t i = node; i != 0; i = nodes[i].parent) {
        steps.push_back(nodes[i].step);
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

Direction directionOf(int directionIndex);
inline bool isHorizontal(int directionIndex) {
    return directionIndex < 2;
}

// The shape of a board: its size and which token is which kind of piece. Also serves the
// searches' reduced boards, where several tiles share a "don't care" token.
struct TokenBoard {
    int colCt = 0;
    int rowCt = 0;
    int cellCt = 0;
    std::vector<TokenInfo> tokens; // token 0 is always the blank

    // Every cell of the board, one bit each.
    std::uint32_t cellMask() const { return cellCt >= 32 ? ~0U : (1U << cellCt) - 1; }

    // Calls visit(next, step) for every click from `from`: every line the blank can pull in,
    // one position per piece along each of the four directions. Two clicks on the same axis in
    // a row are never needed (the second can always be made from where the first started, or
    // undoes it), so `skipAxis` (0 none, 1 horizontal, 2 vertical) leaves one axis out.
    template <typename Visit>
    void forEachClick(const Cells& from, int skipAxis, Visit&& visit) const;
};

// The full board of a game: tokens for every piece, the keys they show, the solved positions.
class Board : public TokenBoard {
public:
    // Throws std::invalid_argument for a board of more than maxSolverCells cells.
    static std::shared_ptr<const Board> of(const Grid& grid);
    // The same board with every unit tile on a token and a key of its own (look-alikes told
    // apart by their cells in the solved position goals()[goal]) and that position as its one
    // solved position. Its positions are made from this board's by choosing which look-alike is
    // which; it reads no grid (cellsOf(grid) is not for it).
    std::shared_ptr<const Board> tilesApart(std::size_t goal = 0) const;
    Cells cellsOf(const Grid& grid) const;
    // The cells of a stored position: one token a cell, rows from the top.
    Cells cellsOf(const std::vector<std::uint8_t>& stored) const;

    // The solution's key per cell.
    const std::vector<TileKey>& solution() const { return _solution; }
    TileKey blankKey() const { return _blankKey; }
    // The key a unit tile or merged piece token shows in its i-th cell.
    TileKey keyOf(std::uint8_t token, int i) const {
        return _keys[token][static_cast<std::size_t>(i)];
    }
    // Keys shown by a position, per cell.
    std::vector<TileKey> keysOf(const Cells& cells) const;
    bool isSolved(const Cells& cells) const;
    // The solved positions that differ only by where the blank and the tiles sharing its key
    // stand; the first is the position the layout describes.
    const std::vector<Cells>& goals() const { return _goals; }
    bool isGoal(const Cells& cells) const;
    // The cell of the blank in the layout's position.
    int blankHome() const { return _goals.front().blank; }
    // Cells that never move (fixed tiles).
    std::uint32_t wallMask() const { return _wallMask; }
    bool sameBoardAs(const Board& other) const;

private:
    std::vector<std::vector<TileKey>> _keys; // per token
    std::vector<std::uint8_t> _pieceTokens;  // per piece of the grid, in layout order
    std::vector<TileKey> _solution;
    TileKey _blankKey = 0;
    std::vector<Cells> _goals;
    std::uint32_t _wallMask = 0;
};

// Plays the steps on `cells`; throws std::logic_error at one that is no click there.
void applySteps(const TokenBoard& board, Cells& cells, const std::vector<Step>& steps);

// ---- template implementation ----------------------------------------------------------------

template <typename Visit>
void TokenBoard::forEachClick(const Cells& from, int skipAxis, Visit&& visit) const {
    // Direction index d names the way the pieces travel; the walk goes the other way from the
    // blank, collecting one more piece per click.
    static constexpr int dxs[4] = {-1, 1, 0, 0};
    static constexpr int dys[4] = {0, 0, -1, 1};
    const int bx = from.blank % colCt;
    const int by = from.blank / colCt;
    for (int d = 0; d < 4; ++d) {
        const bool horizontal = d < 2;
        if ((horizontal && skipAxis == 1) || (!horizontal && skipAxis == 2)) {
            continue;
        }
        const int wx = -dxs[d];
        const int wy = -dys[d];
        const int stride = wx + wy * colCt;
        const TokenShape along = horizontal ? TokenShape::Horizontal : TokenShape::Vertical;
        Cells cur = from;
        int x = bx;
        int y = by;
        for (;;) {
            const int nx = x + wx;
            const int ny = y + wy;
            if (nx < 0 || ny < 0 || nx >= colCt || ny >= rowCt) {
                break;
            }
            const int near = ny * colCt + nx;
            const std::uint8_t token = cur.token[static_cast<std::size_t>(near)];
            const TokenInfo& info = tokens[token];
            int length = 1;
            if (info.shape == along) {
                length = info.length;
            } else if (info.shape != TokenShape::Unit) {
                break;
            }
            // The piece spans near .. far along the walk; it slides one cell toward the blank.
            const int far = near + (length - 1) * stride;
            const int blank = cur.blank;
            for (int c = blank; c != far; c += stride) {
                cur.token[static_cast<std::size_t>(c)] =
                    cur.token[static_cast<std::size_t>(c + stride)];
            }
            cur.token[static_cast<std::size_t>(far)] = 0;
            cur.blank = static_cast<std::uint8_t>(far);
            const int topLeft = std::min(near, far);
            visit(static_cast<const Cells&>(cur),
                  Step{static_cast<std::uint8_t>(topLeft), static_cast<std::uint8_t>(d)});
            x = far % colCt;
            y = far / colCt;
        }
    }
}

} // namespace vardello
