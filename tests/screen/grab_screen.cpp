// Renders the real game screen into a PNG: grab_screen WIDTHxHEIGHT out.png
// [loading|ready|solved|help|hint] [level] [design] [difficulty]. Used for the README's
// screenshots and to look at arrangements.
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

#include <QApplication>
#include <QPushButton>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: grab_screen WxH out.png [loading|ready|solved|help|hint] [level] "
                     "[design] [difficulty]\n");
        return 2;
    }
    vardello::setUpApplication(app);
    const QStringList size = QString::fromLocal8Bit(argv[1]).split('x');
    const QString mode = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("ready");
    auto window = vardello::createMainWindow();
    window->resize(size.value(0).toInt(), size.value(1).toInt());
    window->show();
    vardello::MyHomePage* screen = window->homePage();
    auto& state = screen->controller();
    auto ready = [&] { return state.imagesLoaded() && screen->boardArea()->board() != nullptr; };
    vardello::testing::turnEventLoopUntil(ready);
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
        state.selectDifficulty(std::string(state.difficulty().name()));
        screen->build();
    } else {
        vardello::testing::turnEventLoopUntil(ready);
        vardello::testing::turnEventLoop();
    }
    if (mode == "solved") {
        for (vardello::Direction d : vardello::testing::solve(*state.grid())) {
            screen->boardArea()->board()->ShiftDirection(d);
        }
        vardello::testing::turnEventLoopUntil(
            [&] { return screen->boardArea()->overlay()->opacity() >= 1.0; });
        auto* board = screen->boardArea()->board()->renderPuzzle();
        vardello::testing::turnEventLoopUntil(
            [&] { return !board->finalPieceDriver().isRunning(); });
    }
    if (mode == "hint") {
        screen->hintAction()->trigger();
        auto* board = screen->boardArea()->board()->renderPuzzle();
        vardello::testing::turnEventLoopUntil([&] {
            return board->isShowingHint() &&
                   board->hintDriver().status() == vardello::AnimationDriver::Status::Finished;
        });
    }
    if (mode == "help") {
        screen->howToPlayButton()->click();
        vardello::testing::turnEventLoop();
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
