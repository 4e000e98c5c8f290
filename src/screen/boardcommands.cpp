// The board's commands and their menu.
#include "screen/boardcommands.h"

#include "game/controller.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace vardello {

// Makes each command one action, put both on the screen widget and in the menu, so its key and its
// menu entry trigger the same object. A trigger goes out to the game or its assistant, and the
// enabled state comes back the other way: boardCommandsChanged runs updateEnabled, which asks both
// again about all four commands.
BoardCommands::BoardCommands(MyHomePageState& game, QWidget* screen)
    : QObject(screen), _game(game), _undo(new QAction(tr("Undo"), screen)),
      _redo(new QAction(tr("Redo"), screen)), _hint(new QAction(tr("Hint"), screen)),
      _solve(new QAction(tr("Solve"), screen)), _menu(new QMenu(screen)) {
    _undo->setShortcuts(QKeySequence::Undo);
    // Both of the desktop's redo keys, whichever of them the platform's list leaves out.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        if (!redoKeys.contains(key)) {
            redoKeys << key;
        }
    }
    // The platform's own keys stay in front: the first key of the list is the primary one, which
    // the menu shows.
    _redo->setShortcuts(redoKeys);
    _hint->setShortcut(QKeySequence(Qt::Key_H));
    _solve->setShortcut(QKeySequence(Qt::Key_S));
    for (QAction* action : {_hint, _undo, _redo, _solve}) {
        // The keys work only while the focus is on the screen or a widget inside it, which also
        // requires the action to be added to the screen below.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setShortcutVisibleInContextMenu(true);
        screen->addAction(action);
    }
    Assistant& assistant = _game.assistant();
    connect(_undo, &QAction::triggered, &_game, &MyHomePageState::undoCommand);
    connect(_redo, &QAction::triggered, &_game, &MyHomePageState::redoCommand);
    connect(_hint, &QAction::triggered, &assistant, &Assistant::hintCommand);
    connect(_solve, &QAction::triggered, &assistant, &Assistant::solveCommand);

    _menu->setObjectName(QStringLiteral("boardMenu"));
    _menu->addActions({_hint, _undo, _redo, _solve});
    connect(&_game, &MyHomePageState::boardCommandsChanged, this, &BoardCommands::updateEnabled);
    // The signal reports later changes only, and a new QAction starts enabled, so the first state
    // is read here.
    updateEnabled();
}

void BoardCommands::updateEnabled() {
    _undo->setEnabled(_game.canUndo());
    _redo->setEnabled(_game.canRedo());
    _hint->setEnabled(_game.assistant().canHint());
    _solve->setEnabled(_game.assistant().canSolve());
}

} // namespace vardello
