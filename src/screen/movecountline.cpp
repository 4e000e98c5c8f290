// The move count line.
#include "screen/movecountline.h"

namespace vardello {

QString moveCountText(const Grid& grid) {
    const int count = grid.moveCt();
    if (grid.isSolved()) {
        // Only a count of 1 takes the singular; 0 gives "Solved in 0 moves!".
        return count == 1 ? QStringLiteral("Solved in 1 move!")
                          : QStringLiteral("Solved in %1 moves!").arg(count);
    }
    return QStringLiteral("Moves = %1").arg(count);
}

MoveCountLine::MoveCountLine(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MoveCountLine::setGrid(std::shared_ptr<Grid> grid) {
    if (grid == _grid) {
        refresh();
        return;
    }
    // The old grid's listener goes before the new one is attached, so only the current grid drives
    // the text; a null grid leaves no listener and an empty line.
    _subscription.cancel();
    _grid = std::move(grid);
    if (_grid) {
        _subscription = _grid->gridChangeStream().listen([this] { refresh(); });
    }
    refresh();
}

void MoveCountLine::setShown(bool shown) {
    // Repainting is enough, since paintEvent checks the flag; text and size hint stay measurable
    // while nothing is drawn.
    _shown = shown;
    update();
}

void MoveCountLine::refresh() {
    setText(_grid ? moveCountText(*_grid) : QString());
}

void MoveCountLine::paintEvent(QPaintEvent* event) {
    if (_shown) {
        QLabel::paintEvent(event);
    }
}

} // namespace vardello
