// The board area: the keyboard focus holder around the board that turns arrow keys into moves
// (one tile, or with Shift the whole line) and Return into the press a hint shows, with the
// "Solved!" overlay over the board and the board's context menu.
#pragma once

#include "model/direction.h"

#include <QWidget>

class QMenu;

namespace vardello {

class AnimatedPuzzle;
class SolvedOverlay;
class Spinner;

class BoardArea : public QWidget {
    Q_OBJECT

public:
    explicit BoardArea(QWidget* parent = nullptr);

    // The board shown, or nullptr while pictures load. The area takes ownership; a previous
    // board is destroyed (a new grid always means a new board).
    void setBoard(AnimatedPuzzle* board);
    AnimatedPuzzle* board() const { return _board; }
    SolvedOverlay* overlay() const { return _overlay; }

    // The menu that a right click, the Menu key or Shift+F10 opens over the board.
    void setMenu(QMenu* menu) { _menu = menu; }

    // Shows that the board is working on something (a hint or a solution being found): a
    // spinner over the board and a busy pointer.
    void setBusy(bool busy);
    bool isBusy() const;

    // The keyboard focus ring runs round the area's edge, this wide; the board sits inside it.
    void setRingWidth(int width);
    int ringWidth() const { return _ringWidth; }
    QRect boardRect() const;

signals:
    // An arrow key moved nothing: no piece (with Shift, no line) can slide that way.
    void nothingMoved(Direction direction, bool line);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeBusySpinner();

    AnimatedPuzzle* _board = nullptr;
    SolvedOverlay* _overlay;
    Spinner* _busy;
    int _ringWidth = 2;
    QMenu* _menu = nullptr; // owned by the screen
};

} // namespace vardello
