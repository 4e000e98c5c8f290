// The help with the game in play: hints, Solve, the solver's warm-up and the busy state.
//
// It owns the solver's worker (SolverRunner), the plan the last accepted answer gave, Solve's
// step timer and the delay before the board shows that a search is at work. It moves the board
// only while Solve plays, through the game, like the player. Everything runs on the UI thread;
// the solver's answers arrive there.
//
// The rule "a player's input stops Solve" lives here, whole: while Solve plays, the player's
// first press of a mouse button or a key, or turn of the wheel, anywhere in the application
// stops it before the event is delivered, so that the event then does what it always does (a
// click on a list opens it, a key press reaches its widget, a shortcut triggers). A move through
// the game that Solve did not make stops it too (Undo from its shortcut, a move from a test);
// Solve's own moves never do.
#pragma once

#include "model/game.h"
#include "solver/solverplan.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

namespace vardello {

class SolverRunner;

class Assistant : public QObject {
    Q_OBJECT

public:
    // A search longer than this shows that the board is working on it.
    static constexpr std::chrono::milliseconds busyAfter{150};
    // Solve plays about four moves a second.
    static constexpr std::chrono::milliseconds solveStepInterval{250};

    explicit Assistant(QObject* parent = nullptr);
    ~Assistant() override;

    // The game in play, whenever a new working grid comes: Solve stops, questions and the
    // warm-up for the position before are cancelled and the plan goes. On a shown board the
    // solver warms up at once for the new position (Rescramble, Restore: the same board, so the
    // solver's tables serve it).
    void follow(std::shared_ptr<Game> game);
    // Another board comes: the solver and its tables are dropped, and the help waits until the
    // new board is shown.
    void forgetBoard();
    // Whether the board is on the screen (its pictures are loaded): help is offered only then.
    // Once shown, the solver warms up on a later turn of the event loop, after the screen has
    // built the board, quietly: its answer becomes the plan if the player has not moved.
    void setShown(bool shown);

    bool canHint() const;
    bool canSolve() const { return canHint(); }
    // A hint: which piece to press next and which way it goes (hintReady), found off the UI
    // thread. Nothing on a solved board or while pictures load. Stops Solve.
    void hintCommand();
    // Plays a solution one move at a time, each animated and counted, about four a second,
    // until the board is solved or Solve is stopped.
    void solveCommand();
    void stopSolving();
    bool isSolving() const { return _solving; }
    // A search has run longer than a player should wait without a sign.
    bool isBusy() const { return _busy; }

signals:
    // Emitted when a hint is found: press the piece covering the cell; its line goes that way.
    void hintReady(Point cell, Direction direction);
    // Emitted when a search for a hint or a solution has run for busyAfter (true), and when it
    // ends (false).
    void busyChanged(bool busy);
    // Emitted when Solve begins playing (true) and when it stops, for any reason (false).
    void solvingChanged(bool solving);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Solve's move: a press on the cell, through the game. Returns whether it moved.
    virtual bool playSolveMove(Point cell);
    // An answer of the solver for `from` in `game`. It becomes the plan only when it replays,
    // through the model's own moves on a copy of the grid, to a solved board; any other answer
    // is refused with a line on standard error (no hint rather than a wrong one). Then the
    // question waiting for it, if `asked`, is answered from the plan.
    void takeAnswer(const std::shared_ptr<Game>& game, const SolverPosition& from,
                    std::vector<SolverClick> clicks, bool asked);

private:
    enum class Wanted { hint, solve };
    // Asks for a solution from the current position; the plan it gives serves hints and Solve
    // for as long as the player stays on it.
    void findSolution(Wanted wanted);
    void warmUp();
    void solveStep();
    void setBusy(bool busy);

    std::shared_ptr<Game> _game;
    Game::MoveSubscription _moves;
    bool _shown = false;
    SolverPlan _plan;
    Wanted _wanted = Wanted::hint;
    QTimer _busyDelay;
    bool _busy = false;
    QTimer _solveSteps;
    bool _solving = false;
    bool _solverMoving = false;
    SolverRunner* _solver; // a child, owned through Qt's parent
};

} // namespace vardello
