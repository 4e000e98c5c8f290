// The game controller: the selection, the three grids, the pictures and the loading and ready
// states; performs new games, Rescramble, Restore, Next Level, Undo and Redo. The help with the
// game (hints, Solve, the solver's warm-up) is its Assistant's, which follows every game in play.
#pragma once

#include "game/assetbundle.h"
#include "game/assistant.h"
#include "images/imagemap.h"
#include "model/catalogue.h"
#include "model/difficulty.h"
#include "model/game.h"
#include "model/grid.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <random>
#include <string>

namespace vardello {

class MyHomePageState : public QObject {
    Q_OBJECT

public:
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

    // Hints and Solve for the game in play: the board's menu asks it directly.
    Assistant& assistant() const { return *_assistant; }

    // The command buttons and the board's menu: each ends by asking for the board's keyboard
    // focus.
    void undoCommand();
    void redoCommand();
    void rescrambleCommand();
    void restoreCommand();
    void nextLevelCommand();
    void howToPlayCommand();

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

private:
    void newGame();
    void setImagesLoaded(bool loaded);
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
    SharedImageMap _images = std::make_shared<const ImageMap>();
    bool _imagesLoaded = false;
    quint64 _puzzleKey = 0;
    DesignFolders _designFolders;
    Wireframes _wireframes;

    std::shared_ptr<const AssetBundle> _bundle;
    Assistant* _assistant; // a child, owned through Qt's parent
    std::optional<QString> _loadError;
    bool _loadRunning = false;
    quint64 _gameGeneration = 0; // counts image reloads: a load of an older game is stale
    int _loadsStarted = 0;
    bool _rebuildQueued = false;
};

} // namespace vardello
