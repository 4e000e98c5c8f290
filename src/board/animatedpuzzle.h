// The holder the screen's board area places for one game's board. It draws and animates nothing
// itself: the RenderPuzzle inside, which fills it, paints the grid and runs the move and solved
// animations. The screen replaces the holder whenever the working grid is replaced (a new game,
// Rescramble, Restore), so the board inside starts fresh with the new grid; while the holder
// stays, the board keeps its animations across rebuilds and rearrangements. The board area
// handles the keys and passes them on through ShiftDirection, ShiftLine and pressHint; the size
// hints are the board's.
#pragma once

#include "images/imagemap.h"
#include "model/game.h"

#include <QWidget>

#include <memory>

namespace vardello {

class RenderPuzzle;

class AnimatedPuzzle : public QWidget {
    Q_OBJECT

public:
    AnimatedPuzzle(std::shared_ptr<Game> game, SharedImageMap images, QWidget* parent = nullptr);

    RenderPuzzle* renderPuzzle() const { return _renderPuzzle; }
    void ShiftDirection(Direction direction);
    // Shift with an arrow key: the line move a press on the farthest piece that way would make.
    void ShiftLine(Direction direction);
    // Return while a hint shows: the press the hint asks for. False when no hint shows.
    bool pressHint();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    RenderPuzzle* _renderPuzzle; // a child, owned through Qt's parent
};

} // namespace vardello
