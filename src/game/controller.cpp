// The game controller.
#include "game/controller.h"

#include "game/imageloader.h"
#include "game/solverrunner.h"

#include <QMetaObject>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace vardello {

namespace {

std::mt19937_64 freshGenerator() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
}

} // namespace

MyHomePageState::MyHomePageState(std::shared_ptr<const AssetBundle> bundle, QObject* parent)
    : QObject(parent), _random(freshGenerator()), _designFolders(makeDesignFolders()),
      _wireframes(makeWireframes()), _bundle(std::move(bundle)), _solver(new SolverRunner(this)) {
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
    connect(&_solveSteps, &QTimer::timeout, this, &MyHomePageState::solveStep);
    _selectedWireframeKey = _wireframes.front().first;
    _selectedDesignKey = _wireframes.front().second.front().first;
    _immutableGrid = currentGridFactory()();
    _rescramble();
    _imagesLoaded = false;
    // The screen's first build shows the loading state anyway: no rebuild needed here.
    scheduleLoad();
}

const GridFactory& MyHomePageState::currentGridFactory() const {
    return _wireframes.at(_selectedWireframeKey).at(_selectedDesignKey);
}

std::vector<std::string> MyHomePageState::selectedLevelDesigns() const {
    return _wireframes.at(_selectedWireframeKey).keys();
}

void MyHomePageState::requestRebuild() {
    if (_rebuildQueued) {
        return;
    }
    _rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        _rebuildQueued = false;
        emit rebuildRequested();
    });
}

void MyHomePageState::_rescramble() {
    play(scrambledGrid(currentGridFactory(), getRandomMovesRequired(*_difficulty), _random));
    _restoreScramblingGrid = Grid::copy(*_grid);
}

void MyHomePageState::_restore() {
    play(Grid::copy(*_restoreScramblingGrid));
    requestRebuild();
}

void MyHomePageState::play(std::shared_ptr<Grid> grid) {
    _grid = std::move(grid);
    _game = std::make_shared<Game>(_grid);
    // The grid's notifications are delivered on a later turn of the event loop, and only while
    // this game is the one in play.
    std::weak_ptr<Game> game = _game;
    _game->setWakeHook([this, game] {
        QMetaObject::invokeMethod(
            this,
            [game] {
                if (auto playing = game.lock()) {
                    playing->deliverNotifications();
                }
            },
            Qt::QueuedConnection);
    });
    _moveSubscription = _game->listen([this](const Game::Move&) {
        if (!_solverMoving) {
            // The player moved: an answer for the position before is of no use any more. A
            // warm-up goes on: the tables it fills serve the next question.
            stopSolving();
            _solver->cancel();
        }
        emit boardCommandsChanged();
    });
    stopSolving();
    _solver->cancelAll();
    ++_puzzleKey;
    emit boardCommandsChanged();
    // Rescramble and Restore, while the board is shown: the same board, so the solver keeps
    // what its tables hold and the new position's answer is quick to come.
    warmUpSolver();
}

bool MyHomePageState::canUndo() const {
    return _imagesLoaded && _game->canUndo();
}

bool MyHomePageState::canRedo() const {
    return _imagesLoaded && _game->canRedo();
}

void MyHomePageState::undoCommand() {
    if (canUndo()) {
        _game->undo();
    }
    emit focusRequested();
}

void MyHomePageState::redoCommand() {
    if (canRedo()) {
        _game->redo();
    }
    emit focusRequested();
}

void MyHomePageState::newGame() {
    // Another board: the solver's tables and the plan are of no use for it, and the solver
    // waits for the new board's pictures before it warms up again.
    _solver->forgetBoard();
    _plan = SolverPlan();
    _imagesLoaded = false;
    _immutableGrid = currentGridFactory()();
    _rescramble();
    imageReload();
}

void MyHomePageState::imageReload() {
    ++_gameGeneration;
    _imagesLoaded = false;
    _loadError.reset();
    emit boardCommandsChanged();
    requestRebuild();
    scheduleLoad();
}

void MyHomePageState::scheduleLoad() {
    // Never inside the current handler: the task reads the selection of the moment it runs.
    QTimer::singleShot(0, this, [this] { runLoad(); });
}

void MyHomePageState::runLoad() {
    if (_loadRunning || _imagesLoaded) {
        // One load at a time: a running load notices a newer game when it ends and loads again.
        return;
    }
    _loadRunning = true;
    ++_loadsStarted;
    const quint64 game = _gameGeneration;
    const QString folder = QString::fromStdString(_designFolders.at(_selectedDesignKey));
    auto isStale = [this, game] {
        _loadRunning = false;
        if (game == _gameGeneration) {
            return false;
        }
        runLoad();
        return true;
    };
    loadImages(
        _bundle, folder, _grid->uniqueTilePatternKeys(), this,
        [this, isStale, game](SharedImageMap images) {
            if (isStale()) {
                return;
            }
            _images = std::move(images);
            _imagesLoaded = true;
            emit boardCommandsChanged();
            requestRebuild();
            // Queued behind the rebuild: the screen builds the board before the solver starts.
            QTimer::singleShot(0, this, [this, game] {
                if (game == _gameGeneration) {
                    warmUpSolver();
                }
            });
        },
        [this, isStale](const ImageLoadError& error) {
            if (isStale()) {
                return;
            }
            // The game cannot be shown without its pictures: say why on standard error and let
            // the screen show it instead of spinning forever.
            const QString message =
                QStringLiteral("Cannot load %1: %2").arg(error.asset, error.reason);
            std::fprintf(stderr, "vardello: %s\n", message.toLocal8Bit().constData());
            std::fflush(stderr);
            _loadError = message;
            requestRebuild();
        });
}

bool MyHomePageState::canHint() const {
    return _imagesLoaded && !_grid->isSolved();
}

void MyHomePageState::hintCommand() {
    stopSolving();
    if (!canHint()) {
        return;
    }
    if (const std::optional<SolverClick> next = _plan.nextFrom(SolverPosition::of(*_grid))) {
        emit hintReady(next->cell, next->direction);
        return;
    }
    findSolution(Wanted::hint);
}

void MyHomePageState::solveCommand() {
    stopSolving();
    if (!canSolve()) {
        return;
    }
    if (_plan.nextFrom(SolverPosition::of(*_grid))) {
        _solving = true;
        emit solvingChanged(true);
        solveStep();
        _solveSteps.start();
        return;
    }
    findSolution(Wanted::solve);
}

void MyHomePageState::findSolution(Wanted wanted) {
    _wanted = wanted;
    const SolverPosition from = SolverPosition::of(*_grid);
    const std::shared_ptr<Game> game = _game;
    _solver->find(from, [this, from, game](std::vector<SolverClick> clicks) {
        // Moves cancel the search, and a new working grid comes with a new game: an answer for
        // another position never arrives here.
        if (game != _game) {
            return;
        }
        _plan = SolverPlan(from, std::move(clicks));
        if (_wanted == Wanted::hint) {
            hintCommand();
        } else {
            solveCommand();
        }
    });
}

void MyHomePageState::warmUpSolver() {
    if (!canHint()) {
        return; // pictures still loading (nothing of the solver runs before), or solved
    }
    const SolverPosition from = SolverPosition::of(*_grid);
    const std::shared_ptr<Game> game = _game;
    _solver->warmUp(from, [this, from, game](std::vector<SolverClick> clicks) {
        // The player's moves let the warm-up run on: its answer serves only the position it
        // solved, if the player is still there.
        if (game == _game && SolverPosition::of(*_grid) == from) {
            _plan = SolverPlan(from, std::move(clicks));
        }
    });
}

void MyHomePageState::solveStep() {
    const std::optional<SolverClick> next = _plan.nextFrom(SolverPosition::of(*_grid));
    if (!next || !_imagesLoaded) {
        stopSolving();
        return;
    }
    _solverMoving = true;
    _game->pressCell(next->cell);
    _solverMoving = false;
    if (_grid->isSolved()) {
        stopSolving();
    }
}

void MyHomePageState::stopSolving() {
    _solveSteps.stop();
    if (_solving) {
        _solving = false;
        emit solvingChanged(false);
    }
}

void MyHomePageState::setBusy(bool busy) {
    if (busy != _busy) {
        _busy = busy;
        emit busyChanged(busy);
    }
}

bool MyHomePageState::hasNextLevel() const {
    const int index = _wireframes.indexOf(_selectedWireframeKey);
    return index < static_cast<int>(_wireframes.size()) - 1;
}

void MyHomePageState::moveToNextLevel() {
    if (!hasNextLevel()) {
        return;
    }
    const auto index = static_cast<std::size_t>(_wireframes.indexOf(_selectedWireframeKey));
    selectLevel(_wireframes.entries()[index + 1].first);
}

void MyHomePageState::selectLevel(const std::string& level) {
    const OrderedMap<GridFactory>& designs = _wireframes.at(level);
    _selectedWireframeKey = level;
    if (!designs.contains(_selectedDesignKey)) {
        _selectedDesignKey = designs.front().first;
    }
    newGame();
}

void MyHomePageState::selectDesign(const std::string& design) {
    _wireframes.at(_selectedWireframeKey).at(design); // a design of another level is a bug
    _selectedDesignKey = design;
    newGame();
}

void MyHomePageState::selectDifficulty(const std::string& name) {
    const Difficulty* difficulty = Difficulty::byName(name);
    if (difficulty == nullptr) {
        throw std::invalid_argument("unknown difficulty: " + name);
    }
    _difficulty = difficulty;
    newGame();
}

void MyHomePageState::rescrambleCommand() {
    _rescramble();
    requestRebuild();
    emit focusRequested();
}

void MyHomePageState::restoreCommand() {
    _restore();
    emit focusRequested();
}

void MyHomePageState::nextLevelCommand() {
    moveToNextLevel();
    emit focusRequested();
}

void MyHomePageState::howToPlayCommand() {
    showHowToPlayAndStrategies();
    emit focusRequested();
}

void MyHomePageState::showHowToPlayAndStrategies() {
    emit howToPlayRequested();
}

} // namespace vardello
