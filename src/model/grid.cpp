// The board: construction, copying, the solved test, the layout parser and the move rules.
#include "grid.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace vardello {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a line end starts at `at`. ECMAScript's '.' stops at a line end, so a group "(...)"
// cannot span one: line feed, carriage return, and the line and paragraph separators U+2028 and
// U+2029 (E2 80 A8 and E2 80 A9 in UTF-8).
bool isLineEndAt(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
    return rest.starts_with('\n') || rest.starts_with('\r') || rest.starts_with("\xE2\x80\xA8") ||
           rest.starts_with("\xE2\x80\xA9");
}

// Length of the token starting at `at`, or 0: a maximal run of digit groups and parenthesised
// groups, each group ending at the first ")" after its "(" (the tokens of /(\d+|\(.*?\))+/).
std::size_t tokenLength(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size()) {
        if (isDigit(text[end])) {
            while (end < text.size() && isDigit(text[end])) {
                ++end;
            }
        } else if (text[end] == '(') {
            std::size_t close = end + 1;
            while (close < text.size() && text[close] != ')' && !isLineEndAt(text, close)) {
                ++close;
            }
            if (close >= text.size() || text[close] != ')') {
                break;
            }
            end = close + 1;
        } else {
            break;
        }
    }
    return end - at;
}

// Calls visit(token) for every token in order; stops early when visit returns false.
template <typename Visit> bool forEachToken(std::string_view layout, Visit visit) {
    std::size_t at = 0;
    while (at < layout.size()) {
        const std::size_t length = tokenLength(layout, at);
        if (length == 0) {
            ++at; // a separator
            continue;
        }
        if (!visit(layout.substr(at, length))) {
            return false;
        }
        at += length;
    }
    return true;
}

// Every maximal run of digits in the token, into `numbers`; false when one is too large for a
// tile key (past 2^63 - 1).
bool readNumbers(std::string_view token, std::vector<TileKey>& numbers) {
    numbers.clear();
    std::size_t at = 0;
    while (at < token.size()) {
        if (!isDigit(token[at])) {
            ++at;
            continue;
        }
        TileKey value = 0;
        while (at < token.size() && isDigit(token[at])) {
            const int digit = token[at] - '0';
            if (value > (std::numeric_limits<TileKey>::max() - digit) / 10) {
                return false;
            }
            value = value * 10 + digit;
            ++at;
        }
        numbers.push_back(value);
    }
    return true;
}

enum class TokenKind { Blank, Unit, Fixed, Horizontal, Vertical, Malformed };

TokenKind kindOf(std::string_view token) {
    if (token.starts_with("(x")) {
        return TokenKind::Blank;
    }
    if (std::all_of(token.begin(), token.end(), isDigit)) {
        return TokenKind::Unit;
    }
    if (token.starts_with("(f")) {
        return TokenKind::Fixed;
    }
    if (token.starts_with("(h")) {
        return TokenKind::Horizontal;
    }
    if (token.starts_with("(v")) {
        return TokenKind::Vertical;
    }
    return TokenKind::Malformed;
}

std::size_t digitCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), isDigit));
}

} // namespace

Grid::Grid(int colCt, int rowCt, CellMatrix mx, std::vector<std::unique_ptr<Piece>> pieces,
           Point blankCell, TileKey blankTileKey)
    : _colCt(colCt), _rowCt(rowCt), _mx(std::move(mx)), _pieces(std::move(pieces)),
      _blankCell(blankCell), _blankTileKey(blankTileKey), _solutionKeys(_mx.size()) {
    // The position a grid is built in is its solution.
    computeKeys(_solutionKeys.data());
    _isSolvedState = _isSolved();
}

Grid::Grid(const Grid& other, int /*copyTag*/)
    : _colCt(other._colCt), _rowCt(other._rowCt), _mx(other._mx.size(), nullptr),
      _blankCell(other._blankCell), _blankTileKey(other._blankTileKey),
      _solutionKeys(other._solutionKeys), _isSolvedState(other._isSolvedState),
      _moveCt(other._moveCt) {
    _pieces.reserve(other._pieces.size());
    for (const auto& piece : other._pieces) {
        auto fresh = std::make_unique<Piece>(piece->topLeft(), piece->width(), piece->height(),
                                             piece->tileKeys(), piece->isMovable());
        for (int x = piece->LeftX(); x < piece->LeftX() + piece->width(); ++x) {
            for (int y = piece->TopY(); y < piece->TopY() + piece->height(); ++y) {
                cell(x, y) = fresh.get();
            }
        }
        _pieces.push_back(std::move(fresh));
    }
}

std::shared_ptr<Grid> Grid::copy(const Grid& other) {
    return std::shared_ptr<Grid>(new Grid(other, 0));
}

std::shared_ptr<Grid> Grid::Parse(int colCt, int rowCt, std::string_view layout) {
    if (colCt < 1 || rowCt < 1) {
        return nullptr;
    }
    // Every filled cell, the blank's included, stands for one number of the layout, so a board
    // with more cells than the layout has digits can never be filled: reject it before
    // allocating anything.
    const long long cellCount = static_cast<long long>(colCt) * rowCt;
    if (static_cast<unsigned long long>(cellCount) > digitCount(layout)) {
        return nullptr;
    }

    const auto rows = static_cast<std::size_t>(rowCt);
    CellMatrix mx(static_cast<std::size_t>(cellCount), nullptr);
    auto at = [&](int x, int y) -> Piece*& {
        return mx[static_cast<std::size_t>(x) * rows + static_cast<std::size_t>(y)];
    };
    std::vector<std::unique_ptr<Piece>> pieces;

    auto nextCell = [&](Point cell) -> std::optional<Point> {
        if (cell.x + 1 < colCt) {
            return Point{cell.x + 1, cell.y};
        }
        if (cell.y + 1 < rowCt) {
            return Point{0, cell.y + 1};
        }
        return std::nullopt;
    };
    auto willPieceFit = [&](Point cell, int width, int height) {
        if (cell.x + width > colCt || cell.y + height > rowCt) {
            return false;
        }
        for (int x = cell.x; x < cell.x + width; ++x) {
            for (int y = cell.y; y < cell.y + height; ++y) {
                if (at(x, y) != nullptr) {
                    return false;
                }
            }
        }
        return true;
    };
    // The first cell at or after `from`, in reading order, where a piece of this size fits.
    auto findFit = [&](Point from, int width, int height) -> std::optional<Point> {
        for (std::optional<Point> cell = from; cell; cell = nextCell(*cell)) {
            if (willPieceFit(*cell, width, height)) {
                return cell;
            }
        }
        return std::nullopt;
    };

    std::optional<Point> current = Point{0, 0};
    std::optional<TileKey> blankTileKey;
    std::vector<TileKey> numbers;
    const bool placedAll = forEachToken(layout, [&](std::string_view token) {
        if (!current) {
            return false; // a token after a blank that took the last cell
        }
        if (!readNumbers(token, numbers)) {
            return false;
        }
        const TokenKind kind = kindOf(token);
        if (kind == TokenKind::Malformed) {
            return false;
        }
        if (kind == TokenKind::Blank) {
            const std::optional<Point> cell = findFit(*current, 1, 1);
            if (!cell || numbers.size() != 1) {
                return false;
            }
            blankTileKey = numbers.front();
            current = nextCell(*cell);
            return true;
        }
        int width = 1;
        int height = 1;
        if (kind == TokenKind::Unit || kind == TokenKind::Fixed) {
            if (numbers.size() != 1) {
                return false;
            }
        } else {
            if (numbers.empty()) {
                return false;
            }
            (kind == TokenKind::Horizontal ? width : height) = static_cast<int>(numbers.size());
        }
        const std::optional<Point> cell = findFit(*current, width, height);
        if (!cell) {
            return false;
        }
        auto piece =
            std::make_unique<Piece>(*cell, width, height, numbers, kind != TokenKind::Fixed);
        for (int x = cell->x; x < cell->x + width; ++x) {
            for (int y = cell->y; y < cell->y + height; ++y) {
                at(x, y) = piece.get();
            }
        }
        pieces.push_back(std::move(piece));
        current = cell; // the next search starts here and skips the cells just covered
        return true;
    });
    if (!placedAll) {
        return nullptr;
    }

    std::optional<Point> blankCell;
    for (int y = 0; y < rowCt; ++y) {
        for (int x = 0; x < colCt; ++x) {
            if (at(x, y) == nullptr) {
                if (blankCell) {
                    return nullptr; // more than one empty cell
                }
                blankCell = Point{x, y};
            }
        }
    }
    if (!blankCell || !blankTileKey) {
        return nullptr;
    }
    return std::shared_ptr<Grid>(
        new Grid(colCt, rowCt, std::move(mx), std::move(pieces), *blankCell, *blankTileKey));
}

Piece* Grid::pieceAt(int column, int row) const {
    if (column < 0 || column >= _colCt || row < 0 || row >= _rowCt) {
        throw std::invalid_argument("cell outside the board");
    }
    return cell(column, row);
}

void Grid::computeKeys(TileKey* keys) const {
    std::fill(keys, keys + _mx.size(), 0);
    keys[cellIndex(_blankCell.x, _blankCell.y)] = _blankTileKey;
    for (const auto& piece : _pieces) {
        // One of width and height is 1, so j + k walks the key list in order.
        const std::vector<TileKey>& pieceKeys = piece->tileKeys();
        for (int j = 0; j < piece->width(); ++j) {
            for (int k = 0; k < piece->height(); ++k) {
                keys[cellIndex(piece->LeftX() + j, piece->TopY() + k)] =
                    pieceKeys[static_cast<std::size_t>(j + k)];
            }
        }
    }
}

TileKeyMatrix Grid::nested(const std::vector<TileKey>& flat) const {
    TileKeyMatrix matrix(static_cast<std::size_t>(_colCt));
    for (int x = 0; x < _colCt; ++x) {
        const auto begin = flat.begin() + static_cast<std::ptrdiff_t>(cellIndex(x, 0));
        matrix[static_cast<std::size_t>(x)].assign(begin, begin + _rowCt);
    }
    return matrix;
}

TileKeyMatrix Grid::ComputeTileKeyMatrix() const {
    std::vector<TileKey> keys(_mx.size());
    computeKeys(keys.data());
    return nested(keys);
}

std::vector<TileKey> Grid::uniqueTilePatternKeys() const {
    std::set<TileKey> keys(_solutionKeys.begin(), _solutionKeys.end());
    return {keys.begin(), keys.end()};
}

bool Grid::_isSolved() const {
    // Pictures, not pieces: equal keys are interchangeable, and so are the blank and a tile that
    // shares its key. Boards of the game have at most 25 cells: keep them off the heap.
    constexpr std::size_t smallBoard = 64;
    TileKey small[smallBoard];
    std::vector<TileKey> large;
    TileKey* keys = small;
    if (_mx.size() > smallBoard) {
        large.resize(_mx.size());
        keys = large.data();
    }
    computeKeys(keys);
    return std::equal(keys, keys + _mx.size(), _solutionKeys.begin());
}

Direction Grid::DirectionPieceCanMove(const Piece& piece) const {
    if (!piece.isMovable()) {
        return Direction::None;
    }
    const int x = piece.LeftX();
    const int y = piece.TopY();
    const int w = piece.width();
    const int h = piece.height();
    // The shape conditions keep merged tiles on their long axis.
    if (h == 1 && x >= 1 && isEmpty(x - 1, y)) {
        return Direction::Left;
    }
    if (w == 1 && y >= 1 && isEmpty(x, y - 1)) {
        return Direction::Up;
    }
    if (h == 1 && x + w - 1 < maxX() && isEmpty(x + w, y)) {
        return Direction::Right;
    }
    if (w == 1 && y + h - 1 < maxY() && isEmpty(x, y + h)) {
        return Direction::Down;
    }
    return Direction::None;
}

Direction Grid::DirectionPieceCanCascade(const Piece& piece) const {
    if (!piece.isMovable()) {
        return Direction::None;
    }
    const Direction slide = DirectionPieceCanMove(piece);
    if (slide != Direction::None) {
        return slide;
    }
    const int x = piece.LeftX();
    const int y = piece.TopY();
    const int w = piece.width();
    const int h = piece.height();
    const int bx = _blankCell.x;
    const int by = _blankCell.y;
    if (h == 1 && y == by) {
        // A row line carries unit tiles and horizontal merged tiles of that row.
        for (int i = std::min(bx, x + w - 1) + 1; i <= std::max(bx, x) - 1; ++i) {
            const Piece* between = cell(i, by);
            if (between == nullptr || !between->isMovable() || between->height() != 1) {
                return Direction::None;
            }
        }
        return bx < x ? Direction::Left : Direction::Right;
    }
    if (w == 1 && x == bx) {
        // A column line carries unit tiles and vertical merged tiles of that column.
        for (int j = std::min(by, y + h - 1) + 1; j <= std::max(by, y) - 1; ++j) {
            const Piece* between = cell(bx, j);
            if (between == nullptr || !between->isMovable() || between->width() != 1) {
                return Direction::None;
            }
        }
        return by < y ? Direction::Up : Direction::Down;
    }
    return Direction::None;
}

Piece* Grid::pieceThatCanMove(Direction direction) const {
    // At most one piece can slide into the blank in a given direction: the blank's neighbour on
    // the far side. Look it up directly instead of asking every piece.
    const int x = _blankCell.x - direction.dx;
    const int y = _blankCell.y - direction.dy;
    if (direction == Direction::None || x < 0 || x >= _colCt || y < 0 || y >= _rowCt) {
        return nullptr;
    }
    Piece* neighbour = cell(x, y);
    if (neighbour != nullptr && DirectionPieceCanMove(*neighbour) == direction) {
        return neighbour;
    }
    return nullptr;
}

std::optional<std::vector<Piece*>> Grid::Cascade(Piece& piece) {
    const int movesBefore = _moveCt;
    const Direction direction = DirectionPieceCanCascade(piece);
    if (direction == Direction::None) {
        return std::nullopt;
    }
    std::vector<Piece*> moved;
    for (;;) {
        Piece* next = pieceThatCanMove(direction);
        if (next == nullptr) {
            throw std::logic_error("line move lost its next piece");
        }
        Translate(*next, direction, false);
        moved.push_back(next);
        if (next == &piece) {
            break;
        }
    }
    _moveCt = movesBefore + 1; // the whole line counts as one move
    return moved;
}

void Grid::Translate(Piece& piece, Direction direction, bool deferUpdateSolved) {
    const int x = piece.LeftX();
    const int y = piece.TopY();
    const int w = piece.width();
    const int h = piece.height();
    const int leadingColumn = direction == Direction::Left ? x : x + w - 1;
    const int trailingColumn = direction == Direction::Left ? x + w - 1 : x;
    const int leadingRow = direction == Direction::Up ? y : y + h - 1;
    const int trailingRow = direction == Direction::Up ? y + h - 1 : y;

    cell(trailingColumn, trailingRow) = nullptr;
    cell(leadingColumn + direction.dx, leadingRow + direction.dy) = &piece;
    piece.setLeftX(x + direction.dx);
    piece.setTopY(y + direction.dy);
    ++_moveCt;
    // A legal move takes the blank cell in front of the piece and frees the one at its back,
    // so that one is the only empty cell now.
    _blankCell = Point{trailingColumn, trailingRow};

    _solvedChange.fire();
    _gridChange.fire();
    if (!deferUpdateSolved) {
        _isSolvedState = _isSolved();
    }
}

Piece* Grid::ShiftDirection(Direction direction, bool deferUpdateSolved) {
    Piece* piece = pieceThatCanMove(direction);
    if (piece != nullptr) {
        Translate(*piece, direction, deferUpdateSolved);
    }
    return piece;
}

std::optional<Point> Grid::FarthestCascadeCell(Direction direction) const {
    if (direction == Direction::None) {
        return std::nullopt;
    }
    // Walk away from the blank against the direction. Every piece between a piece that starts
    // a line and the blank starts a line too, so the first one that does not ends the walk.
    std::optional<Point> farthest;
    for (Point at{_blankCell.x - direction.dx, _blankCell.y - direction.dy};
         at.x >= 0 && at.x < _colCt && at.y >= 0 && at.y < _rowCt;
         at = Point{at.x - direction.dx, at.y - direction.dy}) {
        const Piece* piece = cell(at.x, at.y);
        if (piece == nullptr || DirectionPieceCanCascade(*piece) != direction) {
            break;
        }
        farthest = at;
    }
    return farthest;
}

void Grid::randomize(std::mt19937_64& random, int n) {
    static constexpr Direction byDraw[] = {Direction::Up, Direction::Left, Direction::Right,
                                           Direction::Down};
    if (n > 0 && std::none_of(std::begin(byDraw), std::end(byDraw),
                              [&](Direction d) { return pieceThatCanMove(d) != nullptr; })) {
        // After any move the moved piece can always slide back, so only the start can be stuck.
        throw std::logic_error("randomize: no piece can slide into the blank");
    }
    // Each draw is two bits of the generator's output: uniform over 0..3, 32 draws per call.
    std::uint64_t bits = 0;
    int bitsLeft = 0;
    int made = 0;
    while (made < n) {
        if (bitsLeft == 0) {
            bits = random();
            bitsLeft = 64;
        }
        const Direction direction = byDraw[bits & 3U];
        bits >>= 2;
        bitsLeft -= 2;
        if (Piece* piece = pieceThatCanMove(direction)) {
            Translate(*piece, direction, true);
            ++made;
        }
    }
    _moveCt = 0;
    _isSolvedState = _isSolved();
}

} // namespace vardello
