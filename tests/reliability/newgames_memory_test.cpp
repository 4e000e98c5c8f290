// A thousand new games in a row, through the screen's drop-downs: resident memory stays flat.
#include "game/controller.h"
#include "screen/appshell.h"
#include "screen/boardarea.h"
#include "screen/dropdown.h"
#include "screen/myhomepage.h"

#include "../support/eventloop.h"
#include "../support/screenteardown.h"
#include "residentmemory.h"

#include <QThreadPool>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace vardello {
namespace {

using testing::turnEventLoop;
using testing::turnEventLoopUntil;

// The sanitizers keep freed memory in quarantine and run far slower, so their build plays a
// few games for the leak check at exit and leaves the flatness figure to the plain build.
constexpr int gameCount = VARDELLO_SANITIZED ? 100 : 1000;

class NewGames : public ::testing::Test {
protected:
    void SetUp() override {
        screen = std::make_unique<MyHomePage>();
        screen->controller().seedRandom(5);
        screen->resize(900, 900);
        screen->show();
        ASSERT_TRUE(waitForGame());
    }
    void TearDown() override { testing::takeDownScreen(screen); }

    bool waitForGame() {
        const bool ready = turnEventLoopUntil(
            [this] {
                return screen->controller().imagesLoaded() &&
                       screen->boardArea()->board() != nullptr;
            },
            30000);
        turnEventLoop();
        return ready;
    }

    // A choice in a drop-down, as the screen's handler receives it.
    void choose(DropDown* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    std::unique_ptr<MyHomePage> screen;
};

TEST_F(NewGames, AThousandInARowLeaveResidentMemoryFlat) {
    // Every level and design once first, so each picture set and board size has been met.
    DropDown* levels = screen->levelList();
    DropDown* designs = screen->designList();
    DropDown* difficulties = screen->difficultyList();
    for (int level = 0; level < levels->count(); ++level) {
        choose(levels, level);
        ASSERT_TRUE(waitForGame());
        for (int design = 0; design < designs->count(); ++design) {
            choose(designs, design);
            ASSERT_TRUE(waitForGame());
        }
    }
    const double start = double(testing::residentKiB()) / 1024;

    std::mt19937 random(7);
    const auto begin = std::chrono::steady_clock::now();
    for (int game = 0; game < gameCount; ++game) {
        DropDown* lists[] = {levels, designs, difficulties};
        DropDown* list = lists[game % 3];
        choose(list, std::uniform_int_distribution<int>(0, list->count() - 1)(random));
        ASSERT_TRUE(waitForGame()) << "game " << game << " never became playable";
        if ((game + 1) % 250 == 0) {
            std::fprintf(stderr, "new games: %d played, resident memory %.1f MiB\n", game + 1,
                         double(testing::residentKiB()) / 1024);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double end = double(testing::residentKiB()) / 1024;

    std::fprintf(stderr,
                 "new games: resident memory %.1f MiB after warming up, %.1f MiB after %d new "
                 "games (%+.1f MiB), %.1f s, %d loads\n",
                 start, end, gameCount, end - start, seconds, screen->controller().loadsStarted());
    if (!VARDELLO_SANITIZED) {
        // A game's pictures are a few MiB; keeping even a small part of each game would show.
        EXPECT_LT(end - start, 32.0) << "resident memory grew with the games played";
    }
}

} // namespace
} // namespace vardello
