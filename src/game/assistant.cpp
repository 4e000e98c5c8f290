// Hints, Solve and the solver's warm-up.
#include "game/assistant.h"

#include "game/solverrunner.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>

namespace vardello {

namespace {

// Whether the clicks, replayed from the grid's position through the model's own moves on a copy
// of it, are each a move there and end on a solved board.
bool replaysToSolved(const Grid& grid, const std::vector<SolverClick>& clicks) {
    const std::shared_ptr<Grid> copy = Grid::copy(grid);
    for (const SolverClick& click : clicks) {
        if (click.cell.x < 0 || click.cell.x > copy->maxX() || click.cell.y < 0 ||
            click.cell.y > copy->maxY()) {
            return false;
        }
        Piece* piece = copy->pieceAt(click.cell.x, click.cell.y);
        if (piece == nullptr || piece->topLeft() != click.cell ||
            copy->DirectionPieceCanCascade(*piece) != click.direction || !copy->Cascade(*piece)) {
            return false;
        }
    }
    return copy->isSolved();
}

} // namespace

Assistant::Assistant(QObject* parent) : QObject(parent), _solver(new SolverRunner(this)) {
    // A search that answers quickly shows nothing; one that takes longer shows the board at
    // work until it ends.
    _busyDelay.setSingleShot(true);
    _busyDelay.setInterval(busyAfter);
    connect(&_busyDelay, &QTimer::timeout, this, [this] { setBusy(_solver->isSearching()); });
    connect(_solver, &SolverRunner::searchingChanged, this, [this](bool searching) {
        if (searching) {
            _busyDelay.start();
        } else {
            _busyDelay.stop();
            setBusy(false);
        }
    });
    _solveSteps.setInterval(solveStepInterval);
    connect(&_solveSteps, &QTimer::timeout, this, &Assistant::solveStep);
}

Assistant::~Assistant() {
    stopSolving(); // takes the event filter off the application
}

void Assistant::follow(std::shared_ptr<Game> game) {
    stopSolving();
    _solver->cancelAll();
    _plan = SolverPlan();
    _game = std::move(game);
    _moves = _game->listen([this](const Game::Move&) {
        if (!_solverMoving) {
            // The player moved: an answer for the position before is of no use any more. A
            // warm-up goes on: the tables it fills serve the next question.
            stopSolving();
            _solver->cancel();
        }
    });
    warmUp();
}

void Assistant::forgetBoard() {
    setShown(false);
    _solver->forgetBoard();
    _plan = SolverPlan();
}

void Assistant::setShown(bool shown) {
    if (shown == _shown) {
        return;
    }
    _shown = shown;
    if (!shown) {
        stopSolving();
        _solver->cancelAll();
        return;
    }
    // Queued behind the screen's rebuild: the screen builds the board before the solver starts.
    QTimer::singleShot(0, this, [this, game = _game] {
        if (game == _game) {
            warmUp();
        }
    });
}

bool Assistant::canHint() const {
    return _shown && _game && !_game->grid()->isSolved();
}

void Assistant::hintCommand() {
    stopSolving();
    if (!canHint()) {
        return;
    }
    if (const std::optional<SolverClick> next =
            _plan.nextFrom(SolverPosition::of(*_game->grid()))) {
        emit hintReady(next->cell, next->direction);
        return;
    }
    findSolution(Wanted::hint);
}

void Assistant::solveCommand() {
    stopSolving();
    if (!canSolve()) {
        return;
    }
    if (_plan.nextFrom(SolverPosition::of(*_game->grid()))) {
        _solving = true;
        // See the rule in the header: from now on the player's first input stops Solve.
        QCoreApplication::instance()->installEventFilter(this);
        emit solvingChanged(true);
        solveStep();
        if (_solving) {
            _solveSteps.start();
        }
        return;
    }
    findSolution(Wanted::solve);
}

void Assistant::findSolution(Wanted wanted) {
    _wanted = wanted;
    const SolverPosition from = SolverPosition::of(*_game->grid());
    _solver->find(from, [this, from, game = _game](std::vector<SolverClick> clicks) {
        takeAnswer(game, from, std::move(clicks), true);
    });
}

void Assistant::warmUp() {
    if (!canHint()) {
        return; // pictures still loading (nothing of the solver runs before), or solved
    }
    const SolverPosition from = SolverPosition::of(*_game->grid());
    _solver->warmUp(from, [this, from, game = _game](std::vector<SolverClick> clicks) {
        takeAnswer(game, from, std::move(clicks), false);
    });
}

void Assistant::takeAnswer(const std::shared_ptr<Game>& game, const SolverPosition& from,
                           std::vector<SolverClick> clicks, bool asked) {
    // Moves cancel questions, and a new working grid comes with a new game: a question's answer
    // for another position never arrives here. A warm-up runs on through the player's moves: its
    // answer serves only the position it solved, if the player is still there.
    if (game != _game || SolverPosition::of(*_game->grid()) != from) {
        return;
    }
    if (!replaysToSolved(*_game->grid(), clicks)) {
        std::fprintf(stderr, "vardello: the solver's answer does not solve the board; refused\n");
        std::fflush(stderr);
        return;
    }
    _plan = SolverPlan(from, std::move(clicks));
    if (!asked) {
        return;
    }
    if (_wanted == Wanted::hint) {
        hintCommand();
    } else {
        solveCommand();
    }
}

bool Assistant::playSolveMove(Point cell) {
    return _game->pressCell(cell);
}

void Assistant::solveStep() {
    const std::optional<SolverClick> next = _plan.nextFrom(SolverPosition::of(*_game->grid()));
    if (!next || !_shown) {
        stopSolving();
        return;
    }
    _solverMoving = true;
    const bool moved = playSolveMove(next->cell);
    _solverMoving = false;
    if (!moved) {
        // The game refused the plan's move: playing on would ask for the same move again.
        std::fprintf(stderr, "vardello: the game refused a move of Solve; Solve stops\n");
        std::fflush(stderr);
        stopSolving();
        return;
    }
    if (_game->grid()->isSolved()) {
        stopSolving();
    }
}

void Assistant::stopSolving() {
    _solveSteps.stop();
    if (_solving) {
        _solving = false;
        if (QCoreApplication* application = QCoreApplication::instance()) {
            application->removeEventFilter(this);
        }
        emit solvingChanged(false);
    }
}

bool Assistant::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: // a key that is a shortcut never arrives as a key press
    case QEvent::Wheel:
        stopSolving();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void Assistant::setBusy(bool busy) {
    if (busy != _busy) {
        _busy = busy;
        emit busyChanged(busy);
    }
}

} // namespace vardello
