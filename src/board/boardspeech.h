// What a screen reader says about a board: the name of each cell, the state of the board in one
// sentence, a move, a hint and the goal, in the player's words. Rows and columns count from 1.
#pragma once

#include "model/direction.h"
#include "model/game.h"
#include "model/grid.h"
#include "model/point.h"
#include "model/tilekey.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace vardello {

// A short description of each tile picture of a design, by tile key ("red triangle pointing up
// on dark green"); empty when the design has none.
using PatchDescriptions = std::map<TileKey, QString>;

// Reads the lines "<key><TAB><description>" of a design's patches.txt (UTF-8). Lines that do not
// have that shape are skipped.
PatchDescriptions parsePatchDescriptions(const QByteArray& text);

// "row 2, column 3".
QString cellPlace(Point cell);

// What a cell holds and where that belongs: "row 2, column 3: the patch of row 1, column 2",
// followed by ", in place", ", fixed" or ", merged with the cell to its right" as they apply; a
// tile key that several cells of the goal share names each of them ("the patch of row 1,
// column 2 or row 3, column 4"); "row 2, column 3: blank" for the blank.
QString cellName(const Grid& grid, Point cell);
// The picture the cell shows, as the design describes it; empty for the blank or without one.
QString cellPicture(const Grid& grid, Point cell, const PatchDescriptions& patches);

// How many cells outside the blank show the picture the goal has there.
int patchesInPlace(const Grid& grid);

// The board in one sentence: "Moves = 4; 5 of 8 patches in place; the blank at row 2,
// column 3." or, once solved, the move count line's "Solved in 4 moves!".
QString boardState(const Grid& grid);

// A move the grid has just made, read after it: "Slid left from row 2, column 3 to row 2,
// column 2." (", in place." when all its patches are) or, for a line move, "3 pieces slid left
// into row 2, column 1."
QString moveSentence(const Grid& grid, const Game::Move& move);

// An arrow key that moved nothing: "Nothing slides left." or, for a line, "No line slides left."
QString nothingSlidesSentence(Direction direction, bool line);

// "Hint: click row 3, column 2; it slides left." (or "…; it and 2 more slide left." for a line
// move).
QString hintSentence(const Grid& grid, Point cell, Direction direction);

// The goal picture row by row: "Goal, 2 rows of 3. Row 1: patch 1; patch 2; patch 3. Row 2: …;
// blank." with each picture's description in place of its number where the design has one.
QString goalDescription(const Grid& goal, const PatchDescriptions& patches);

// "left", "right", "up", "down".
QString directionWord(Direction direction);

} // namespace vardello
