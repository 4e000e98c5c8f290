// The game controller.
#include "game/controller.h"

#include "game/imageloader.h"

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
      _wireframes(makeWireframes()), _bundle(std::move(bundle)), _assistant(new Assistant(this)) {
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
    _moveSubscription = _game->listen([this](const Game::Move&) { emit boardCommandsChanged(); });
    _assistant->follow(_game);
    ++_puzzleKey;
    emit boardCommandsChanged();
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
    // Another board: what the assistant knows of this one is of no use for it.
    _assistant->forgetBoard();
    setImagesLoaded(false);
    _immutableGrid = currentGridFactory()();
    _rescramble();
    imageReload();
}

void MyHomePageState::setImagesLoaded(bool loaded) {
    _imagesLoaded = loaded;
    _assistant->setShown(loaded);
}

void MyHomePageState::imageReload() {
    ++_gameGeneration;
    setImagesLoaded(false);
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
        [this, isStale](SharedImageMap images) {
            if (isStale()) {
                return;
            }
            _images = std::move(images);
            requestRebuild();
            setImagesLoaded(true);
            emit boardCommandsChanged();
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
    emit howToPlayRequested();
    emit focusRequested();
}

} // namespace vardello
