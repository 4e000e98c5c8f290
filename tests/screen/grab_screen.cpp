// Renders the real game screen into a PNG: grab_screen WIDTHxHEIGHT out.png
// [loading|ready|solved|help|hint|failed] [level] [design] [difficulty]. Used for the README's
// screenshots and to look at arrangements. "failed" shows the screen after the player chose a
// design whose first picture is damaged (the second design of the first level, read from a copy
// of the game's pictures on disk).
#include "game/controller.h"
#include "screen/appshell.h"
#include "screen/myhomepage.h"

#include "../support/eventloop.h"
#include "../support/solver.h"

#include "board/animatedpuzzle.h"
#include "board/renderpuzzle.h"
#include "screen/boardarea.h"
#include "screen/howtoplaydialog.h"
#include "screen/solvedoverlay.h"

#include "game/assetbundle.h"
#include "model/catalogue.h"
#include "screen/dropdown.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Shows the screen after a design fails to load. It copies every picture of the first level's
// designs to disk, spoils one, waits for the starting design to load, then picks the spoiled
// design from the list. The return value is the program's exit code.
int grabFailedLoad(QSize size, const char* out) {
    using namespace vardello;
    // Declared before the screen, so it is destroyed after it: the folder outlives the screen that
    // reads from it.
    QTemporaryDir dir;
    const Wireframes wireframes = makeWireframes();
    const DesignFolders folders = makeDesignFolders();
    const auto& level = wireframes.front();
    for (const std::string& design : level.second.keys()) {
        const QString folder = QString::fromStdString(folders.at(design));
        for (const TileKey key : level.second.at(design)()->uniqueTilePatternKeys()) {
            const QString name = tileAssetName(folder, key);
            const QString path = dir.filePath(name);
            // Asset names carry a folder, and QFile::open creates no folders, so the parent path
            // has to exist first.
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(defaultAssetBundle()->read(name).bytes);
        }
    }
    // Index 1 needs a first level with at least two designs. The first design stays whole, so the
    // starting screen can load.
    const std::string damaged = level.second.keys().at(1);
    QFile picture(dir.filePath(tileAssetName(QString::fromStdString(folders.at(damaged)), 1)));
    picture.open(QIODevice::WriteOnly | QIODevice::Truncate);
    picture.write("not a picture any more\n");
    // Closing flushes the text to disk before the screen can read the file.
    picture.close();

    MyHomePage screen(std::make_shared<FolderAssetBundle>(dir.path()));
    screen.resize(size);
    screen.show();
    MyHomePageState& state = screen.controller();
    testing::turnEventLoopUntil([&] { return state.imagesLoaded(); });
    DropDown* designs = screen.designList();
    const int index = designs->findText(QString::fromStdString(damaged));
    designs->setCurrentIndex(index);
    // In a combo box setCurrentIndex alone does not send activated, which stands for a choice by
    // the user, so it is emitted by hand.
    emit designs->activated(index);
    // The error arrives through the event loop; one more turn lets the screen show it before the
    // grab.
    testing::turnEventLoopUntil([&] { return state.loadError().has_value(); });
    testing::turnEventLoop();
    if (!screen.grab().save(QString::fromLocal8Bit(out))) {
        std::fprintf(stderr, "could not write %s\n", out);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // value set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: grab_screen WxH out.png [loading|ready|solved|help|hint|failed] [level] "
            "[design] [difficulty]\n");
        return 2;
    }
    vardello::setUpApplication(app);
    // "600x1000" gives "600" and "1000". A missing part reads as an empty string and turns into 0.
    const QStringList size = QString::fromLocal8Bit(argv[1]).split('x');
    const QString mode = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("ready");
    if (mode == "failed") {
        return grabFailedLoad(QSize(size.value(0).toInt(), size.value(1).toInt()), argv[2]);
    }
    auto window = vardello::createMainWindow();
    window->resize(size.value(0).toInt(), size.value(1).toInt());
    window->show();
    vardello::MyHomePage* screen = window->homePage();
    auto& state = screen->controller();
    // Used twice: for the starting game, and again after the selections below have begun new
    // loads.
    auto ready = [&] { return state.imagesLoaded() && screen->boardArea()->board() != nullptr; };
    vardello::testing::turnEventLoopUntil(ready);
    // The optional arguments are positional, and the level goes first because a design belongs to
    // a level.
    if (argc > 4) {
        state.selectLevel(argv[4]);
    }
    if (argc > 5) {
        state.selectDesign(argv[5]);
    }
    if (argc > 6) {
        state.selectDifficulty(argv[6]);
    }
    if (mode == "loading") {
        // Choosing the current difficulty again starts a new load, and building at once puts the
        // loading state on screen without waiting for the pictures.
        state.selectDifficulty(std::string(state.difficulty().name()));
        screen->build();
    } else {
        vardello::testing::turnEventLoopUntil(ready);
        vardello::testing::turnEventLoop();
    }
    if (mode == "solved") {
        // The whole solution is worked out before the first shift, so playing it does not disturb
        // the search.
        for (vardello::Direction d : vardello::testing::solve(*state.grid())) {
            screen->boardArea()->board()->ShiftDirection(d);
        }
        // Two animations follow the last move, the overlay's fade and the final piece's bounce.
        // Both must end, or the picture would catch them halfway.
        vardello::testing::turnEventLoopUntil(
            [&] { return screen->boardArea()->overlay()->opacity() >= 1.0; });
        auto* board = screen->boardArea()->board()->renderPuzzle();
        vardello::testing::turnEventLoopUntil(
            [&] { return !board->finalPieceDriver().isRunning(); });
    }
    if (mode == "hint") {
        screen->hintAction()->trigger();
        auto* board = screen->boardArea()->board()->renderPuzzle();
        // The hint appears some time after the trigger, then moves into place; the picture waits
        // for its end position.
        vardello::testing::turnEventLoopUntil([&] {
            return board->isShowingHint() &&
                   board->hintDriver().status() == vardello::AnimationDriver::Status::Finished;
        });
    }
    if (mode == "help") {
        screen->howToPlayButton()->click();
        vardello::testing::turnEventLoop();
        // Jumps to the end of the fade so the dialog is grabbed fully opaque.
        if (screen->helpDialog() != nullptr) {
            screen->helpDialog()->finishFade();
        }
    }
    vardello::testing::turnEventLoop();
    if (!window->grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
