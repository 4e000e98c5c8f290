// A tile of the board.
#include "piece.h"

#include <stdexcept>
#include <utility>

namespace vardello {

// Holds a tile's place, size and keys as given, without checking that there is one key per covered
// cell; the single-coordinate getters throw when the piece spans several.
Piece::Piece(Point topLeft, int width, int height, std::vector<vardello::TileKey> tileKeys,
             bool isMovable)
    : _isMovable(isMovable), _topLeft(topLeft), _width(width), _height(height),
      _tileKeys(std::move(tileKeys)) {}

int Piece::X() const {
    if (_width != 1) {
        throw std::logic_error("X of a piece wider than one column");
    }
    return _topLeft.x;
}

// A 3x1 piece at (0, 2) returns 2 here, while X() throws for it.
int Piece::Y() const {
    if (_height != 1) {
        throw std::logic_error("Y of a piece taller than one row");
    }
    return _topLeft.y;
}

} // namespace vardello
