// The board's commands: Hint, Undo, Redo and Solve, as actions on their keys and in the board's
// context menu, each enabled exactly while it applies to the game in play.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace vardello {

class MyHomePageState;

class BoardCommands : public QObject {
    Q_OBJECT

public:
    // The actions' keys work wherever the keyboard is in `screen`, but not from the help dialog,
    // which is not part of it. Undo and Redo go to the game, Hint and Solve to its assistant.
    BoardCommands(MyHomePageState& game, QWidget* screen);

    // The menu that a right click, the Menu key or Shift+F10 opens over the board: Hint, Undo,
    // Redo, Solve.
    QMenu* menu() const { return _menu; }
    QAction* undo() const { return _undo; }
    QAction* redo() const { return _redo; }
    QAction* hint() const { return _hint; }
    QAction* solve() const { return _solve; }

private:
    // Follows the game: called whenever which commands apply may have changed.
    void updateEnabled();

    MyHomePageState& _game;
    QAction* _undo;
    QAction* _redo;
    QAction* _hint;
    QAction* _solve;
    QMenu* _menu;
};

} // namespace vardello
