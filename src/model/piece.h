// One tile of the board: a unit tile, a horizontal or vertical merged tile, or a fixed tile.
#pragma once

#include "point.h"
#include "tilekey.h"

#include <vector>

namespace vardello {

class Piece {
public:
    // Copies the key list: a piece owns its keys (left to right, or top to bottom). Inside the
    // class, TileKey names the accessor below, so the key type is spelled out in full.
    Piece(Point topLeft, int width, int height, std::vector<vardello::TileKey> tileKeys,
          bool isMovable);

    bool isMovable() const { return _isMovable; }
    Point topLeft() const { return _topLeft; }
    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<vardello::TileKey>& tileKeys() const { return _tileKeys; }

    int LeftX() const { return _topLeft.x; }
    int TopY() const { return _topLeft.y; }
    void setLeftX(int column) { _topLeft = Point{column, _topLeft.y}; }
    void setTopY(int row) { _topLeft = Point{_topLeft.x, row}; }

    // The column of a piece one column wide; throws std::logic_error for a wider piece.
    int X() const;
    // The row of a piece one row high; throws std::logic_error for a taller piece.
    int Y() const;

    // The number of keys, one for each covered cell, and the key at an index among them.
    int TileKeyCount() const { return static_cast<int>(_tileKeys.size()); }
    vardello::TileKey TileKey(int index) const {
        return _tileKeys.at(static_cast<std::size_t>(index));
    }

private:
    bool _isMovable;
    Point _topLeft;
    int _width;
    int _height;
    std::vector<vardello::TileKey> _tileKeys;
};

} // namespace vardello
