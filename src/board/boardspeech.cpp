// The board's texts for a screen reader.
#include "board/boardspeech.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace vardello {

namespace {

// "a", "a or b", "a, b or c".
QString joinAlternatives(const QStringList& items) {
    // An empty list gives an empty string, since value(0) falls back to a default one where
    // front() would not be allowed. Past this point there are at least two items for the " or ".
    if (items.size() <= 1) {
        return items.value(0);
    }
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") +
           items.back();
}

QString solvedText(int moveCt) {
    return moveCt == 1 ? QStringLiteral("Solved in 1 move!")
                       : QStringLiteral("Solved in %1 moves!").arg(moveCt);
}

// The key a piece shows in one of its cells: merged tiles run left to right or top to bottom.
TileKey keyOf(const Piece& piece, Point cell) {
    // The cell must lie inside the piece. The index is the distance from the top-left cell along
    // the merged axis: for a piece two wide at column 1, cell column 2 gives index 1. A single
    // tile takes the vertical branch and gets 0.
    const Point at = piece.topLeft();
    const int index = piece.width() >= 2 ? cell.x - at.x : cell.y - at.y;
    return piece.TileKey(index);
}

// The cells of the goal that show the key, row after row.
std::vector<Point> homesOf(const TileKeyMatrix& goal, TileKey key) {
    std::vector<Point> homes;
    const int colCt = static_cast<int>(goal.size());
    // The matrix is indexed by column first, so its size is the column count and the length of a
    // column is the row count. An empty matrix has no front() to ask.
    const int rowCt = colCt == 0 ? 0 : static_cast<int>(goal.front().size());
    // Rows form the outer loop, against the storage order, so that homes are read out from the top
    // row down.
    for (int y = 0; y < rowCt; ++y) {
        for (int x = 0; x < colCt; ++x) {
            if (goal[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] == key) {
                homes.push_back(Point{x, y});
            }
        }
    }
    return homes;
}

TileKey at(const TileKeyMatrix& matrix, Point cell) {
    return matrix[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)];
}

// "row 2, column 3", "row 2, columns 3 to 4" or "rows 1 to 2, column 3" for a piece's cells.
QString extentPlace(Point topLeft, int width, int height) {
    const auto span = [](const char* one, const char* many, int first, int count) {
        // first counts from 0 and the spoken numbers from 1, so the last one is first + count:
        // first 2 and count 2 give "3 to 4".
        return count == 1 ? QStringLiteral("%1 %2").arg(QLatin1String(one)).arg(first + 1)
                          : QStringLiteral("%1 %2 to %3")
                                .arg(QLatin1String(many))
                                .arg(first + 1)
                                .arg(first + count);
    };
    return span("row", "rows", topLeft.y, height) + QStringLiteral(", ") +
           span("column", "columns", topLeft.x, width);
}

// True only when every cell of the piece shows its goal key; a merged piece with one tile at home
// and another not is not in place.
bool pieceInPlace(const Piece& piece, const TileKeyMatrix& goal) {
    const Point topLeft = piece.topLeft();
    for (int dx = 0; dx < piece.width(); ++dx) {
        for (int dy = 0; dy < piece.height(); ++dy) {
            const Point cell{topLeft.x + dx, topLeft.y + dy};
            if (keyOf(piece, cell) != at(goal, cell)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

PatchDescriptions parsePatchDescriptions(const QByteArray& text) {
    PatchDescriptions patches;
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Skips lines without a tab (-1) and lines with nothing before it (0). Only the first tab
        // separates, so later ones stay in the description.
        if (tab <= 0) {
            continue;
        }
        bool ok = false;
        const TileKey key = line.left(tab).trimmed().toLongLong(&ok);
        // Trimming also drops the carriage return that a file with CRLF line ends leaves on each
        // line.
        const QString description = line.mid(tab + 1).trimmed();
        if (ok && !description.isEmpty()) {
            // When a key appears twice, the later line wins.
            patches[key] = description;
        }
    }
    return patches;
}

QString cellPlace(Point cell) {
    // Points are 0-based with x as the column, so {2, 1} reads "row 2, column 3".
    return QStringLiteral("row %1, column %2").arg(cell.y + 1).arg(cell.x + 1);
}

QString cellName(const Grid& grid, Point cell) {
    const Piece* piece = grid.pieceAt(cell.x, cell.y);
    if (piece == nullptr) {
        return cellPlace(cell) + QStringLiteral(": blank");
    }
    const TileKeyMatrix goal = grid.solutionTileKeyMatrix();
    const TileKey key = keyOf(*piece, cell);
    QStringList homes;
    // Several goal cells may share one key, and the patch is equally right in each, so all of them
    // are named.
    for (Point home : homesOf(goal, key)) {
        homes << cellPlace(home);
    }
    QString name = cellPlace(cell) + QStringLiteral(": the patch of ") + joinAlternatives(homes);
    // Compares keys rather than identities: a patch with a twin counts as in place in either home.
    if (at(goal, cell) == key) {
        name += QStringLiteral(", in place");
    }
    if (!piece->isMovable()) {
        name += QStringLiteral(", fixed");
    }
    const Point topLeft = piece->topLeft();
    QStringList sides;
    // Collects only the neighbours inside the same piece. In a piece three wide the end cells get
    // one side and the middle cell gets both, which is why one and two sides are worded separately
    // below.
    if (piece->width() >= 2) {
        if (cell.x > topLeft.x) {
            sides << QStringLiteral("left");
        }
        if (cell.x < topLeft.x + piece->width() - 1) {
            sides << QStringLiteral("right");
        }
    } else if (piece->height() >= 2) {
        if (cell.y > topLeft.y) {
            sides << QStringLiteral("above");
        }
        if (cell.y < topLeft.y + piece->height() - 1) {
            sides << QStringLiteral("below");
        }
    }
    if (sides.size() == 1) {
        const bool across = piece->width() >= 2;
        // "to its" fits left and right but not above and below, so vertical merges leave it out.
        name += QStringLiteral(", merged with the cell ") +
                (across ? QStringLiteral("to its ") : QString()) + sides.front();
    } else if (sides.size() == 2) {
        const bool across = piece->width() >= 2;
        name += QStringLiteral(", merged with the cells ") +
                (across ? QStringLiteral("to its ") : QString()) +
                sides.join(QStringLiteral(" and "));
    }
    return name;
}

QString cellPicture(const Grid& grid, Point cell, const PatchDescriptions& patches) {
    const Piece* piece = grid.pieceAt(cell.x, cell.y);
    if (piece == nullptr) {
        return {};
    }
    // A missing description gives an empty string here, whereas goalDescription falls back to the
    // patch number.
    const auto found = patches.find(keyOf(*piece, cell));
    return found == patches.end() ? QString() : found->second;
}

int patchesInPlace(const Grid& grid) {
    const TileKeyMatrix now = grid.ComputeTileKeyMatrix();
    const TileKeyMatrix goal = grid.solutionTileKeyMatrix();
    int count = 0;
    for (int x = 0; x < grid.colCt(); ++x) {
        for (int y = 0; y < grid.rowCt(); ++y) {
            const Point cell{x, y};
            // The blank is ruled out by its missing piece before keys are compared, so a blank
            // standing at its goal cell adds nothing. Cells are counted, not pieces: a merged pair
            // at home adds 2.
            if (grid.pieceAt(x, y) != nullptr && at(now, cell) == at(goal, cell)) {
                ++count;
            }
        }
    }
    return count;
}

QString boardState(const Grid& grid) {
    if (grid.isSolved()) {
        return solvedText(grid.moveCt());
    }
    return QStringLiteral("Moves = %1; %2 of %3 patches in place; the blank at %4.")
        .arg(grid.moveCt())
        .arg(patchesInPlace(grid))
        .arg(grid.colCt() * grid.rowCt() - 1)
        .arg(cellPlace(grid.blankCell()));
}

QString moveSentence(const Grid& grid, const Game::Move& move) {
    if (move.pieces.empty()) {
        return {};
    }
    const QString slid = QStringLiteral("slid ") + directionWord(move.direction);
    if (move.pieces.size() == 1) {
        const Piece& piece = *move.pieces.front();
        const Point after = piece.topLeft();
        // The grid has already made the move, so the starting place is one step back against the
        // direction: a piece now at column index 1 after a move left, where dx is -1, came from
        // index 2.
        const Point before{after.x - move.direction.dx, after.y - move.direction.dy};
        QString sentence =
            QStringLiteral("Slid ") + directionWord(move.direction) + QStringLiteral(" from ") +
            extentPlace(before, piece.width(), piece.height()) + QStringLiteral(" to ") +
            extentPlace(after, piece.width(), piece.height());
        if (pieceInPlace(piece, grid.solutionTileKeyMatrix())) {
            sentence += QStringLiteral(", in place");
        }
        return sentence + QLatin1Char('.');
    }
    // The piece next to the blank moved first, into the cell the blank left.
    const Piece& first = *move.pieces.front();
    const Point topLeft = first.topLeft();
    // The cell the blank left is under the leading edge of the first piece. Moving left or up,
    // that is its top-left cell; moving right or down, it is the far end: a piece two wide now at
    // column index 1 entered index 1 + 2 - 1 = 2.
    const Point entered{
        move.direction == Direction::Right ? topLeft.x + first.width() - 1 : topLeft.x,
        move.direction == Direction::Down ? topLeft.y + first.height() - 1 : topLeft.y};
    return QStringLiteral("%1 pieces ").arg(move.pieces.size()) + slid + QStringLiteral(" into ") +
           cellPlace(entered) + QLatin1Char('.');
}

QString nothingSlidesSentence(Direction direction, bool line) {
    return (line ? QStringLiteral("No line slides ") : QStringLiteral("Nothing slides ")) +
           directionWord(direction) + QLatin1Char('.');
}

QString hintSentence(const Grid& grid, Point cell, Direction direction) {
    QString sentence = QStringLiteral("Hint: click ") + cellPlace(cell);
    // Stays 1 when the cell has no piece or the trial move yields no line, so the sentence still
    // reads as a single slide.
    std::size_t moved = 1;
    if (grid.pieceAt(cell.x, cell.y) != nullptr) {
        // The line a click moves: the pieces between the clicked one and the blank go along.
        const std::shared_ptr<Grid> trial = Grid::copy(grid);
        // The piece is looked up again in the copy, because Cascade must work on the copy's own
        // piece and leave the board on show as it is.
        if (Piece* piece = trial->pieceAt(cell.x, cell.y)) {
            if (const auto line = trial->Cascade(*piece)) {
                // Keeping at least 1 also protects the unsigned moved - 1 below from wrapping
                // around. With 3 pieces in the line the text says "it and 2 more slide".
                moved = std::max<std::size_t>(1, line->size());
            }
        }
    }
    if (moved == 1) {
        return sentence + QStringLiteral("; it slides ") + directionWord(direction) +
               QLatin1Char('.');
    }
    return sentence + QStringLiteral("; it and %1 more slide ").arg(moved - 1) +
           directionWord(direction) + QLatin1Char('.');
}

QString goalDescription(const Grid& goal, const PatchDescriptions& patches) {
    // Keys come from the solution but the blank from the grid's present blankCell, so the caller
    // has to pass a grid whose blank is at its goal cell; otherwise the wrong cell is read as
    // blank.
    const TileKeyMatrix keys = goal.solutionTileKeyMatrix();
    QString text = QStringLiteral("Goal, %1 rows of %2.").arg(goal.rowCt()).arg(goal.colCt());
    for (int y = 0; y < goal.rowCt(); ++y) {
        QStringList row;
        for (int x = 0; x < goal.colCt(); ++x) {
            const Point cell{x, y};
            if (cell == goal.blankCell()) {
                row << QStringLiteral("blank");
                continue;
            }
            const TileKey key = at(keys, cell);
            const auto found = patches.find(key);
            row << (found == patches.end() ? QStringLiteral("patch %1").arg(key) : found->second);
        }
        // Semicolons between the patches: their descriptions have commas of their own.
        text += QStringLiteral(" Row %1: ").arg(y + 1) + row.join(QStringLiteral("; ")) +
                QLatin1Char('.');
    }
    return text;
}

QString directionWord(Direction direction) {
    if (direction == Direction::Left) {
        return QStringLiteral("left");
    }
    if (direction == Direction::Right) {
        return QStringLiteral("right");
    }
    if (direction == Direction::Up) {
        return QStringLiteral("up");
    }
    if (direction == Direction::Down) {
        return QStringLiteral("down");
    }
    // Reached for a direction that is none of the four, such as Direction::None, so the sentences
    // built from this word never have a gap.
    return QStringLiteral("nowhere");
}

} // namespace vardello
