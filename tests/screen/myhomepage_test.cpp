// The game screen, offscreen: arrangements, the kept board across resizes, the move count
// line, the overlay, keyboard focus and Tab order.
#include "screen/myhomepage.h"

#include "board/animatedpuzzle.h"
#include "board/renderpuzzle.h"
#include "game/controller.h"
#include "screen/appshell.h"
#include "screen/boardarea.h"
#include "screen/dropdown.h"
#include "screen/movecountline.h"
#include "screen/solvedoverlay.h"

#include "../support/eventloop.h"
#include "../support/screenteardown.h"
#include "../support/solver.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace vardello {
namespace {

using testing::turnEventLoop;
using testing::turnEventLoopUntil;

class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        NotificationQueue::clear();
        bindNotificationsToEventLoop();
        screen = std::make_unique<MyHomePage>();
        screen->controller().seedRandom(3);
        screen->resize(600, 1000);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        waitForReady();
    }
    void TearDown() override { testing::takeDownScreen(screen); }

    void waitForReady() {
        ASSERT_TRUE(turnEventLoopUntil([this] {
            return screen->controller().imagesLoaded() && screen->boardArea()->board() != nullptr;
        }));
        turnEventLoop();
    }
    RenderPuzzle* board() const { return screen->boardArea()->board()->renderPuzzle(); }
    const Grid& grid() const { return *screen->controller().grid(); }

    std::unique_ptr<MyHomePage> screen;
};

TEST_F(Screen, EachWindowShapeGetsItsArrangement) {
    struct Row {
        QSize size;
        Orientation orientation;
    };
    for (const Row& row :
         {Row{{600, 1000}, Orientation::portrait}, Row{{1200, 800}, Orientation::square},
          Row{{1600, 900}, Orientation::landscape}}) {
        SCOPED_TRACE(row.size.width());
        screen->resize(row.size);
        turnEventLoop();
        EXPECT_EQ(screen->orientation(), row.orientation);
        // Every section lies inside the window and the board sits where its section says.
        for (QWidget* widget : {static_cast<QWidget*>(screen->levelList()),
                                static_cast<QWidget*>(screen->nextLevelButton()),
                                static_cast<QWidget*>(screen->boardArea())}) {
            EXPECT_TRUE(screen->rect().contains(widget->geometry()))
                << widget->metaObject()->className();
        }
        const Dimensions d{QSizeF(row.size)};
        EXPECT_LE(screen->boardArea()->width(), d.puzzleSize + 0.5);
        EXPECT_LE(screen->boardArea()->height(), d.puzzleSize + 0.5);
    }
    // Landscape: the board right of the control column; portrait: below the buttons.
    screen->resize(1600, 900);
    turnEventLoop();
    EXPECT_GT(screen->boardArea()->geometry().left(),
              screen->nextLevelButton()->geometry().right());
    screen->resize(600, 1000);
    turnEventLoop();
    EXPECT_GT(screen->boardArea()->geometry().top(),
              screen->nextLevelButton()->geometry().bottom());
}

TEST_F(Screen, ResizeDuringAMoveKeepsTheBoardAndItsAnimation) {
    RenderPuzzle* before = board();
    // A move through the board, so it animates.
    screen->boardArea()->setFocus();
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(screen->boardArea(), key);
        if (board()->moveDriver().isRunning()) {
            break;
        }
    }
    ASSERT_TRUE(board()->moveDriver().isRunning());
    const int moves = grid().moveCt();
    screen->resize(1000, 1000);
    turnEventLoop(2);
    EXPECT_EQ(screen->orientation(), Orientation::square);
    EXPECT_EQ(board(), before);
    EXPECT_TRUE(board()->moveDriver().isRunning() ||
                board()->moveDriver().status() == AnimationDriver::Status::Finished);
    EXPECT_EQ(grid().moveCt(), moves);
    EXPECT_EQ(screen->moveCountLine()->text(), QStringLiteral("Moves = %1").arg(moves));
}

TEST(MoveCountText, Texts) {
    auto grid = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
    EXPECT_EQ(moveCountText(*grid), "Solved in 0 moves!");
    grid->ShiftDirection(Direction::Right);
    EXPECT_EQ(moveCountText(*grid), "Moves = 1");
    grid->ShiftDirection(Direction::Left);
    EXPECT_EQ(moveCountText(*grid), "Solved in 2 moves!");
    auto once = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
    once->ShiftDirection(Direction::Right);
    auto copy = Grid::copy(*once);
    copy->Cascade(*copy->pieceAt(2, 1));
    EXPECT_EQ(moveCountText(*copy), "Solved in 2 moves!");
    NotificationQueue::clear();
}

TEST_F(Screen, SolvingShowsTheOverlayAndAClickGoesThroughIt) {
    EXPECT_EQ(screen->moveCountLine()->text(), "Moves = 0");
    for (Direction d : testing::solve(grid())) {
        board()->ShiftDirection(d);
    }
    ASSERT_TRUE(
        turnEventLoopUntil([this] { return screen->boardArea()->overlay()->opacity() >= 1.0; }));
    EXPECT_TRUE(screen->moveCountLine()->text().startsWith("Solved in "));
    // A click on the middle of the board, where "Solved!" stands, reaches the board.
    const int moves = grid().moveCt();
    const QPoint centre = screen->boardArea()->rect().center();
    QWidget* target = screen->childAt(screen->boardArea()->mapTo(screen.get(), centre));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target, static_cast<QWidget*>(board()));
    // Click every cell: the one next to the blank moves.
    const Point blank = grid().blankCell();
    const double cell = board()->width() / double(grid().colCt());
    const int x = blank.x > 0 ? blank.x - 1 : blank.x + 1;
    QTest::mouseClick(board(), Qt::LeftButton, {},
                      QPoint(int((x + 0.5) * cell), int((blank.y + 0.5) * cell)));
    EXPECT_EQ(grid().moveCt(), moves + 1);
    ASSERT_TRUE(
        turnEventLoopUntil([this] { return screen->boardArea()->overlay()->opacity() <= 0.0; }));
}

TEST_F(Screen, ArrowKeysReachTheBoardAfterCommandsAndSelections) {
    auto arrowsMoveATile = [this] {
        const int moves = grid().moveCt();
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
            QWidget* focused = QApplication::focusWidget();
            if (focused == nullptr) {
                return false;
            }
            QTest::keyClick(focused, key);
            if (grid().moveCt() > moves) {
                return true;
            }
        }
        return false;
    };
    screen->rescrambleButton()->setFocus();
    QTest::mouseClick(screen->rescrambleButton(), Qt::LeftButton);
    turnEventLoop();
    EXPECT_TRUE(arrowsMoveATile()) << "after Rescramble";

    screen->restoreButton()->setFocus();
    QTest::mouseClick(screen->restoreButton(), Qt::LeftButton);
    turnEventLoop();
    EXPECT_TRUE(arrowsMoveATile()) << "after Restore";

    screen->difficultyList()->setFocus();
    emit screen->difficultyList()->activated(2); // "Easy"
    waitForReady();
    EXPECT_EQ(&screen->controller().difficulty(), &Difficulty::Easy);
    EXPECT_TRUE(arrowsMoveATile()) << "after a selection";
}

TEST_F(Screen, ControlsFollowTheLoadingState) {
    screen->controller().selectDifficulty("Solved");
    screen->build(); // the rebuild the selection asked for, before the load can finish
    EXPECT_FALSE(screen->levelList()->isEnabled());
    EXPECT_TRUE(screen->howToPlayButton()->isEnabled());
    EXPECT_FALSE(screen->restoreButton()->isEnabled());
    EXPECT_EQ(screen->boardArea()->board(), nullptr);
    waitForReady();
    EXPECT_TRUE(screen->restoreButton()->isEnabled());
    EXPECT_FALSE(screen->rescrambleButton()->isEnabled()) << "nothing to rescramble when solved";
    EXPECT_EQ(screen->moveCountLine()->text(), "Solved in 0 moves!");
    screen->controller().selectLevel("Level 12 (5×5)");
    waitForReady();
    EXPECT_FALSE(screen->nextLevelButton()->isEnabled());
    EXPECT_EQ(screen->designList()->currentText(), "5×5 bullseye");
}

TEST_F(Screen, ClosingTheWindowWithHelpOpenIsClean) {
    // The dialog dies with the window while it holds the focus; the sanitizer build checks that
    // nothing reaches the half-destroyed dialog.
    QTest::mouseClick(screen->howToPlayButton(), Qt::LeftButton);
    turnEventLoop();
    ASSERT_NE(screen->helpDialog(), nullptr);
    screen.reset();
}

TEST_F(Screen, TabVisitsListsButtonsThenTheBoard) {
    screen->levelList()->setFocus();
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected = {screen->levelList(),       screen->difficultyList(),
                                            screen->designList(),      screen->howToPlayButton(),
                                            screen->restoreButton(),   screen->rescrambleButton(),
                                            screen->nextLevelButton(), screen->boardArea()};
    EXPECT_EQ(visited, expected);
}

TEST(MainWindow, BuildsTheScreenWhenShownAndKeepsItFillingTheWindow) {
    NotificationQueue::clear();
    bindNotificationsToEventLoop();
    std::unique_ptr<MainWindow> window = createMainWindow();
    EXPECT_EQ(window->windowTitle(), "Vardello");
    EXPECT_EQ(window->homePage(), nullptr) << "nothing of the screen is built before the window";
    window->resize(1200, 800);
    window->show();
    QApplication::setActiveWindow(window.get());

    // Built within show(), so the first frame already has the whole screen to paint: its loading
    // state, since the pictures are read from the event loop.
    MyHomePage* const page = window->homePage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(page->controller().imagesLoaded());
    EXPECT_EQ(page->geometry(), window->rect());
    EXPECT_EQ(page->orientation(), Orientation::square);

    ASSERT_TRUE(turnEventLoopUntil(
        [&] { return page->controller().imagesLoaded() && page->boardArea()->board(); }));
    turnEventLoop();
    EXPECT_TRUE(page->boardArea()->hasFocus()) << "the board takes the focus inside the window";

    window->resize(600, 1000);
    EXPECT_EQ(page->geometry(), window->rect());
    EXPECT_EQ(page->orientation(), Orientation::portrait);
    window->hide();
    window->show();
    EXPECT_EQ(window->homePage(), page) << "shown again, the window keeps its screen";

    window.reset();
    QThreadPool::globalInstance()->waitForDone();
    turnEventLoop();
    NotificationQueue::setWakeHook(nullptr);
    NotificationQueue::clear();
}

} // namespace
} // namespace vardello
