// The game controller: the selection, the three grids, the pictures and the loading and ready
// states; performs new games, Rescramble, Restore and Next Level, and asks the solver for hints
// and for Solve.
#pragma once

#include "game/assetbundle.h"
#include "images/imagemap.h"
#include "model/catalogue.h"
#include "model/difficulty.h"
#include "model/game.h"
#include "model/grid.h"
#include "solver/solverplan.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace vardello {

class SolverRunner;

class MyHomePageState : public QObject {
    Q_OBJECT

public:
    // A search longer than this shows that the board is working on it.
    static constexpr std::chrono::milliseconds busyAfter{150};
    // Solve plays about four moves a second.
    static constexpr std::chrono::milliseconds solveStepInterval{250};

    // Sets up the first game ("Intro A (2×3)", "2×3 intro", "Trivial") and schedules its load.
    explicit MyHomePageState(std::shared_ptr<const AssetBundle> bundle = defaultAssetBundle(),
                             QObject* parent = nullptr);

    // What the screen reads.
    const std::string& selectedWireframeKey() const { return _selectedWireframeKey; }
    const std::string& selectedDesignKey() const { return _selectedDesignKey; }
    const Difficulty& difficulty() const { return *_difficulty; }
    const std::shared_ptr<Grid>& grid() const { return _grid; }
    // The game in play on the working grid: every move goes through it. A new one, with an
    // empty history, comes with every new working grid.
    const std::shared_ptr<Game>& game() const { return _game; }
    const std::shared_ptr<Grid>& immutableGrid() const { return _immutableGrid; }
    const std::shared_ptr<Grid>& restoreScramblingGrid() const { return _restoreScramblingGrid; }
    const SharedImageMap& images() const { return _images; }
    bool imagesLoaded() const { return _imagesLoaded; }
    // Renewed whenever the working grid is replaced: a new key means a new board widget.
    quint64 puzzleKey() const { return _puzzleKey; }
    const Wireframes& wireframes() const { return _wireframes; }
    const DesignFolders& designFolders() const { return _designFolders; }
    // The designs of the selected level, in menu order.
    std::vector<std::string> selectedLevelDesigns() const;
    // Why the last load failed (asset and reason), while it stands.
    const std::optional<QString>& loadError() const { return _loadError; }
    bool isLoadRunning() const { return _loadRunning; }
    int loadsStarted() const { return _loadsStarted; }

    bool hasNextLevel() const;
    void moveToNextLevel();

    // Selections: each starts a new game, also when the value is the current one.
    void selectLevel(const std::string& level);
    void selectDesign(const std::string& design);
    void selectDifficulty(const std::string& name);

    // A new scramble of the same board; requests no rebuild (its callers do).
    void _rescramble();
    // Back to the position right after the last scramble.
    void _restore();

    // Taking the last move back and making it again, while the board is shown.
    bool canUndo() const;
    bool canRedo() const;

    // The command buttons and the board's menu: each ends by asking for the board's keyboard
    // focus.
    void undoCommand();
    void redoCommand();
    // A hint: which piece to press next and which way it goes (hintReady), found off the UI
    // thread. Nothing on a solved board or while pictures load.
    void hintCommand();
    // Plays a solution one move at a time, each animated and counted, about four a second,
    // until the board is solved or stopSolving.
    void solveCommand();
    void stopSolving();
    bool canHint() const;
    bool canSolve() const { return canHint(); }
    bool isSolving() const { return _solving; }
    // A search has run longer than a player should wait without a sign.
    bool isBusy() const { return _busy; }
    void rescrambleCommand();
    void restoreCommand();
    void nextLevelCommand();
    void howToPlayCommand();
    void showHowToPlayAndStrategies();

    // The scramble generator, for tests that want repeatable boards.
    void seedRandom(std::uint64_t seed) { _random.seed(seed); }

signals:
    // The screen should update every widget from this state. Coalesced: many requests in one
    // turn of the event loop give one signal.
    void rebuildRequested();
    // The board area should take the keyboard focus (now, or as soon as it is shown).
    void focusRequested();
    // The help dialog should open.
    void howToPlayRequested();
    // A move was made, taken back or made again, a new working grid came, or pictures began or
    // ended loading: which of the board's commands (hint, undo, redo, Solve) apply may have
    // changed.
    void boardCommandsChanged();
    // The board should show a hint: press the piece covering the cell; its line goes that way.
    void hintReady(Point cell, Direction direction);
    // A search for a hint or a solution has run for a while (the board shows it is working), or
    // has ended.
    void busyChanged(bool busy);
    // Solve began playing, or stopped.
    void solvingChanged(bool solving);

private:
    void newGame();
    enum class Wanted { hint, solve };
    // Asks for a solution from the current position; the plan it gives serves hints and Solve
    // for as long as the player stays on it.
    void findSolution(Wanted wanted);
    // Once a board is shown, quietly asks the solver for its position, so that the solver's
    // tables are filled before the player's first hint or Solve; the answer becomes the plan if
    // the player has not moved meanwhile. Shows nothing and counts nothing.
    void warmUpSolver();
    void solveStep();
    void setBusy(bool busy);
    // Makes the grid the working grid, in a new game with an empty history.
    void play(std::shared_ptr<Grid> grid);
    void imageReload();
    void scheduleLoad();
    void runLoad();
    void requestRebuild();
    const GridFactory& currentGridFactory() const;

    std::mt19937_64 _random;
    std::string _selectedDesignKey;
    std::string _selectedWireframeKey;
    const Difficulty* _difficulty = &Difficulty::Trivial;
    std::shared_ptr<Grid> _immutableGrid;
    std::shared_ptr<Grid> _grid;
    std::shared_ptr<Grid> _restoreScramblingGrid;
    std::shared_ptr<Game> _game;
    Game::MoveSubscription _moveSubscription;
    SolverPlan _plan;
    Wanted _wanted = Wanted::hint;
    QTimer _busyDelay;
    bool _busy = false;
    QTimer _solveSteps;
    bool _solving = false;
    bool _solverMoving = false;
    SharedImageMap _images = std::make_shared<const ImageMap>();
    bool _imagesLoaded = false;
    quint64 _puzzleKey = 0;
    DesignFolders _designFolders;
    Wireframes _wireframes;

    std::shared_ptr<const AssetBundle> _bundle;
    SolverRunner* _solver; // a child, owned through Qt's parent
    std::optional<QString> _loadError;
    bool _loadRunning = false;
    quint64 _gameGeneration = 0; // counts image reloads: a load of an older game is stale
    int _loadsStarted = 0;
    bool _rebuildQueued = false;
};

} // namespace vardello
