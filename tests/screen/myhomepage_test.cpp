// The game screen, offscreen: arrangements, the kept board across resizes, the move count
// line, the overlay, keyboard focus and Tab order.
#include "screen/myhomepage.h"

#include "board/animatedpuzzle.h"
#include "board/renderpuzzle.h"
#include "game/controller.h"
#include "screen/appshell.h"
#include "screen/arrangement.h"
#include "screen/boardarea.h"
#include "screen/dropdown.h"
#include "screen/howtoplaydialog.h"
#include "screen/movecountline.h"
#include "screen/pixels.h"
#include "screen/solvedoverlay.h"
#include "screen/titleband.h"

#include "../support/eventloop.h"
#include "../support/screenteardown.h"
#include "../support/solver.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>

namespace vardello {
namespace {

using testing::turnEventLoop;
using testing::turnEventLoopUntil;

// Gives each test a loaded portrait screen of its own. A new game replaces the board and the grid,
// so the helpers look both up on each call; a pointer or reference kept across a selection would
// go stale.
class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        screen = std::make_unique<MyHomePage>();
        // The fixed seed makes the scrambles repeat from run to run. It is set before the event
        // loop turns.
        screen->controller().seedRandom(3);
        screen->resize(600, 1000);
        screen->show();
        // Focus needs an active window: without one QApplication::focusWidget() stays null and the
        // keyboard tests have nowhere to send their keys.
        QApplication::setActiveWindow(screen.get());
        waitForReady();
    }
    void TearDown() override { testing::takeDownScreen(screen); }

    // Waits until the pictures are loaded and the board widget exists. The ASSERT inside requires
    // a void function, and when it fails it leaves just this helper: a test that called it goes on
    // to its next line.
    void waitForReady() {
        ASSERT_TRUE(turnEventLoopUntil([this] {
            return screen->controller().imagesLoaded() && screen->boardArea()->board() != nullptr;
        }));
        // One more turn handles what the load's end has posted, such as layout and focus requests,
        // before a test looks at the screen.
        turnEventLoop();
    }
    // Valid after waitForReady() alone: while a game loads, the board area has no board and this
    // would dereference null.
    RenderPuzzle* board() const { return screen->boardArea()->board()->renderPuzzle(); }
    // The closed dialog deletes itself later: let that happen.
    bool helpGone() const {
        return turnEventLoopUntil([this] {
            // Deferred deletes can stay queued when the loop is turned by hand from a test, so
            // they are sent explicitly on each round of the wait.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return screen->helpDialog() == nullptr;
        });
    }
    QLabel* findLabel(const char* name) const {
        return screen->findChild<QLabel*>(QString::fromLatin1(name));
    }
    const Grid& grid() const { return *screen->controller().grid(); }

    // ClosingTheWindowWithHelpOpenIsClean empties this pointer itself, so takeDownScreen() in
    // TearDown also has to cope with an empty one.
    std::unique_ptr<MyHomePage> screen;
};

// One screen is resized through all the shapes, so this covers switching between arrangements as
// well as the arrangements themselves.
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
        // puzzleSize is a fraction of the window and need not be whole, so half a pixel is allowed
        // for rounding up. For 600 x 1000 the bound is 0.9 × 600 = 540.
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

// Going from portrait to square rearranges the whole screen. The same RenderPuzzle must survive
// that, because a new one would start with no animation and the running glide would vanish.
TEST_F(Screen, ResizeDuringAMoveKeepsTheBoardAndItsAnimation) {
    RenderPuzzle* before = board();
    // A move through the board, so it animates.
    screen->boardArea()->setFocus();
    // Which way a tile can go depends on where the scramble left the blank, so the arrows are
    // tried in turn until one starts the glide.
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
    // On a slow machine the glide may have run out during the two turns, so Finished counts too.
    // What must not appear is AtRest, the state of a board that lost its animation.
    EXPECT_TRUE(board()->moveDriver().isRunning() ||
                board()->moveDriver().status() == AnimationDriver::Status::Finished);
    EXPECT_EQ(grid().moveCt(), moves);
    EXPECT_EQ(screen->moveCountLine()->text(), QStringLiteral("Moves = %1").arg(moves));
}

// Works on bare grids, so it needs no screen. The count is of moves made and not of net distance:
// going away from the solution and back reads as 2.
TEST(MoveCountText, Texts) {
    auto grid = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
    EXPECT_EQ(moveCountText(*grid), "Solved in 0 moves!");
    // The 5 slides right into the last cell, which leaves the board unsolved after 1 move; the
    // shift to the left below brings it back, as move 2.
    grid->ShiftDirection(Direction::Right);
    EXPECT_EQ(moveCountText(*grid), "Moves = 1");
    grid->ShiftDirection(Direction::Left);
    EXPECT_EQ(moveCountText(*grid), "Solved in 2 moves!");
    auto once = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
    once->ShiftDirection(Direction::Right);
    // The copy has to carry the move count along. It starts at 1, and moving the 5, now at column
    // 2 of row 1, back into the blank makes 2. A copy that started from 0 would read "Solved in 1
    // moves!".
    auto copy = Grid::copy(*once);
    copy->Cascade(*copy->pieceAt(2, 1));
    EXPECT_EQ(moveCountText(*copy), "Solved in 2 moves!");
}

// The overlay lies over the board once the puzzle is solved, but must not swallow the mouse: the
// player can go on moving tiles through it, and it fades out when the board is no longer solved.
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
    // childAt() passes over widgets that are transparent for mouse events, so it finds the board
    // here as long as the overlay lets the mouse through. It works in the screen's coordinates,
    // hence the mapping from the board area.
    QWidget* target = screen->childAt(screen->boardArea()->mapTo(screen.get(), centre));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target, static_cast<QWidget*>(board()));
    // Click every cell: the one next to the blank moves.
    const Point blank = grid().blankCell();
    const double cell = board()->width() / double(grid().colCt());
    // Picks the cell left of the blank, or the one right of it when the blank is in column 0, so
    // the cell is always on the board. With the blank in column 2 the click lands 1.5 cells from
    // the left edge.
    const int x = blank.x > 0 ? blank.x - 1 : blank.x + 1;
    QTest::mouseClick(board(), Qt::LeftButton, {},
                      QPoint(int((x + 0.5) * cell), int((blank.y + 0.5) * cell)));
    // A single move away from the solved position is counted once and leaves the board unsolved,
    // which is what sends the overlay back to 0 below.
    EXPECT_EQ(grid().moveCt(), moves + 1);
    ASSERT_TRUE(
        turnEventLoopUntil([this] { return screen->boardArea()->overlay()->opacity() <= 0.0; }));
}

// Solved is a state that can be left and entered again through the history. The overlay, the move
// count line and the final piece's bounce all have to follow it both ways.
TEST_F(Screen, UndoingTheSolvingMoveFadesSolvedOutAndRedoBringsItBack) {
    const std::vector<Direction> solution = testing::solve(grid());
    // A scramble that came out solved would leave no move to undo, and the rest of the test would
    // check nothing.
    ASSERT_FALSE(solution.empty());
    for (Direction d : solution) {
        board()->ShiftDirection(d);
    }
    ASSERT_TRUE(
        turnEventLoopUntil([this] { return screen->boardArea()->overlay()->opacity() >= 1.0; }));
    // Kept as the reference for both directions: undo shows one move less, redo shows this number
    // again and not a higher one.
    const int solvedIn = grid().moveCt();

    QTest::keySequence(screen->boardArea(), QKeySequence::Undo);
    EXPECT_FALSE(grid().isSolved());
    EXPECT_EQ(grid().moveCt(), solvedIn - 1);
    EXPECT_TRUE(board()->moveDriver().isRunning()) << "the pieces glide back";
    ASSERT_TRUE(
        turnEventLoopUntil([this] { return screen->boardArea()->overlay()->opacity() <= 0.0; }));
    EXPECT_EQ(screen->moveCountLine()->text(), QStringLiteral("Moves = %1").arg(solvedIn - 1));
    // Undo has to put the bounce back to AtRest, not let it run to Finished, so that a later redo
    // can start it afresh.
    EXPECT_EQ(board()->finalPieceDriver().status(), AnimationDriver::Status::AtRest)
        << "the bounce ends";

    // Both key combinations for redo are tried. Each round ends with an undo, so the next one
    // starts again one move short of the solution.
    for (QKeySequence redo :
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
        SCOPED_TRACE(redo.toString().toStdString());
        QTest::keySequence(screen->boardArea(), redo);
        EXPECT_TRUE(grid().isSolved());
        ASSERT_TRUE(turnEventLoopUntil(
            [this] { return screen->boardArea()->overlay()->opacity() >= 1.0; }));
        EXPECT_EQ(screen->moveCountLine()->text(),
                  QStringLiteral("Solved in %1 moves!").arg(solvedIn));
        // The bounce may already be over by the time the overlay is opaque, so either state shows
        // that it was started again.
        EXPECT_TRUE(board()->finalPieceDriver().isRunning() ||
                    board()->finalPieceDriver().status() == AnimationDriver::Status::Finished);
        // Puts the board back to unsolved for the next key combination.
        QTest::keySequence(screen->boardArea(), QKeySequence::Undo);
    }
}

// Follows the four actions through a game's life: fresh, moved, undone, redone, restarted, loading
// and solved. An action must be enabled exactly where it would do something.
TEST_F(Screen, TheBoardMenuOffersItsCommandsWhereTheyApply) {
    QAction* hint = screen->hintAction();
    QAction* undo = screen->undoAction();
    QAction* redo = screen->redoAction();
    QAction* solve = screen->solveAction();
    // Compares the whole list, order included, so an action added to the menu has to be added here
    // too.
    ASSERT_EQ(screen->boardMenu()->actions(), (QList<QAction*>{hint, undo, redo, solve}));
    EXPECT_EQ(hint->text(), "Hint");
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_EQ(redo->text(), "Redo");
    EXPECT_EQ(solve->text(), "Solve");
    EXPECT_EQ(hint->shortcut(), QKeySequence(Qt::Key_H));
    // Solve has to have some shortcut; which one is left open here.
    EXPECT_FALSE(solve->shortcut().isEmpty());
    EXPECT_TRUE(hint->isEnabled() && solve->isEnabled()) << "a scrambled board";
    EXPECT_TRUE(undo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));

    // Reads undo and redo together as a pair, in that order, so that (true, false) means there is
    // something to undo and nothing to redo.
    auto enabled = [&] { return std::pair{undo->isEnabled(), redo->isEnabled()}; };
    EXPECT_EQ(enabled(), std::pair(false, false)) << "a fresh game";
    screen->boardArea()->setFocus();
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(screen->boardArea(), key);
        // Stops at the first arrow that moves a tile, so the history holds one move and a single
        // undo empties it.
        if (grid().moveCt() > 0) {
            break;
        }
    }
    ASSERT_EQ(grid().moveCt(), 1);
    EXPECT_EQ(enabled(), std::pair(true, false));
    undo->trigger();
    EXPECT_EQ(grid().moveCt(), 0);
    EXPECT_EQ(enabled(), std::pair(false, true));
    redo->trigger();
    EXPECT_EQ(enabled(), std::pair(true, false));

    // Restore, Rescramble and a new game start with an empty history.
    for (QPushButton* button : {screen->restoreButton(), screen->rescrambleButton()}) {
        SCOPED_TRACE(button->text().toStdString());
        // There is a move in the history before each click, the redone one in the first round and
        // the shift at the loop's end in the second, so the button has something to clear.
        button->click();
        turnEventLoop();
        EXPECT_EQ(enabled(), std::pair(false, false));
        // Asks the game as well as the action: a greyed-out action over a history that is still
        // full would pass the check above.
        EXPECT_FALSE(screen->controller().game()->canUndo());
        undo->trigger(); // nothing to undo does nothing
        EXPECT_EQ(grid().moveCt(), 0);
        // Moves the tile left of the blank to the right, or the one on the other side when the
        // blank is in column 0. It goes to the game directly and not through a key, and the action
        // must still follow.
        screen->controller().game()->shift(grid().blankCell().x > 0 ? Direction::Right
                                                                    : Direction::Left);
        EXPECT_TRUE(undo->isEnabled());
    }
    // No turn of the event loop comes between the selection and the checks, so the actions have to
    // switch off within the call itself.
    screen->controller().selectDifficulty("Easy");
    EXPECT_FALSE(undo->isEnabled()) << "no undo while the new game's pictures load";
    EXPECT_FALSE(hint->isEnabled() || solve->isEnabled());
    waitForReady();
    EXPECT_EQ(enabled(), std::pair(false, false));
    EXPECT_TRUE(hint->isEnabled() && solve->isEnabled());

    // A solved game is loaded like any other, but has nothing left to hint at or solve.
    screen->controller().selectDifficulty("Solved");
    waitForReady();
    EXPECT_FALSE(hint->isEnabled() || solve->isEnabled()) << "a solved board has no hint";
}

// A hint ends in two ways: its move is made, or the game it belongs to is replaced. The second
// matters because the old cell means nothing on a new board.
TEST_F(Screen, AHintShowsOnTheBoardUntilAMoveAndANewGameDropsIt) {
    // The hint is not there yet when the key press returns, so the wait gets a generous limit of
    // its own.
    auto hintShown = [this] {
        return turnEventLoopUntil([this] { return board()->isShowingHint(); }, 30000);
    };
    QTest::keyClick(screen->boardArea(), Qt::Key_H);
    ASSERT_TRUE(hintShown());
    // hintCell() may be dereferenced because the wait above has shown that there is a hint.
    const Point cell = *board()->hintCell();
    const Piece* piece = grid().pieceAt(cell.x, cell.y);
    ASSERT_NE(piece, nullptr);
    // The arrow on the board has to agree with the rules: it must be the way this piece can really
    // move.
    EXPECT_EQ(grid().DirectionPieceCanCascade(*piece), board()->hintDirection());
    EXPECT_EQ(grid().moveCt(), 0) << "a hint makes no move";

    // Pressing the hinted piece takes the hint's move, and the hint goes.
    const double side = board()->width() / double(grid().colCt());
    // Clicks the middle of the hinted cell. With cells of 180 pixels, cell (2, 1) is pressed at
    // (450, 270).
    QTest::mouseClick(board(), Qt::LeftButton, {},
                      QPoint(int((cell.x + 0.5) * side), int((cell.y + 0.5) * side)));
    EXPECT_EQ(grid().moveCt(), 1);
    EXPECT_FALSE(board()->isShowingHint());

    // The hint's move may have solved the puzzle, and a solved board gives no hint. In that case
    // the level is changed without one showing.
    if (!grid().isSolved()) {
        QTest::keyClick(screen->boardArea(), Qt::Key_H);
        ASSERT_TRUE(hintShown());
    }
    screen->controller().selectLevel("Intro B (3×4)");
    waitForReady();
    EXPECT_FALSE(board()->isShowingHint());
}

// Input while Solve plays has two effects in a fixed order: it stops the playing, and it still
// does its normal work. Each row sends one kind of input and checks both.
TEST_F(Screen, WhileSolvePlaysThePlayersFirstInputStopsItAndThenDoesWhatItAlwaysDoes) {
    screen->controller().selectLevel("Intro B (3×4)");
    // A hard scramble keeps Solve busy: every row needs it to make at least two more moves and to
    // be still playing when the input arrives.
    screen->controller().selectDifficulty("Hard");
    waitForReady();
    const Assistant& assistant = screen->controller().assistant();
    auto* title = screen->findChild<TitleBand*>(QStringLiteral("titleBand"));
    // The input runs while Solve is playing; check receives the move count read just before it.
    struct Row {
        const char* name;
        std::function<void()> input;
        std::function<void(int movesBefore)> check; // what the input did, as it always does
    };
    // The rows share one game and each goes on from where the last stopped. F1 comes last because
    // it leaves the help open over the screen.
    const Row rows[] = {
        {"a click on the title band", [&] { QTest::mouseClick(title, Qt::LeftButton); },
         [&](int before) { EXPECT_EQ(grid().moveCt(), before); }},
        {"the wheel over the board",
         [&] {
             // One notch of the wheel, an angle delta of 120, sent straight to the board area. It
             // moves no tile, so stopping Solve is all it does.
             QWheelEvent wheel(QPointF(5, 5), screen->boardArea()->mapToGlobal(QPointF(5, 5)),
                               QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(screen->boardArea(), &wheel);
         },
         [&](int before) { EXPECT_EQ(grid().moveCt(), before); }},
        {"the Undo key, a shortcut",
         [&] { QTest::keySequence(screen->boardArea(), QKeySequence::Undo); },
         [&](int before) { EXPECT_EQ(grid().moveCt(), before - 1) << "the last move goes"; }},
        {"Space on the Restore button",
         [&] {
             screen->restoreButton()->setFocus();
             QTest::keyClick(screen->restoreButton(), Qt::Key_Space);
         },
         [&](int) { EXPECT_EQ(grid().moveCt(), 0) << "the scramble is back"; }},
        {"F1, a shortcut that moves nothing",
         [&] { QTest::keyClick(screen->boardArea(), Qt::Key_F1); },
         [&](int before) {
             EXPECT_NE(screen->helpDialog(), nullptr) << "the help opens";
             EXPECT_EQ(grid().moveCt(), before);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int start = grid().moveCt();
        screen->solveAction()->trigger();
        // Two moves show that Solve keeps going by itself; one alone could come straight from the
        // trigger.
        ASSERT_TRUE(turnEventLoopUntil(
            [&] { return assistant.isSolving() && grid().moveCt() >= start + 2; }, 30000))
            << "Solve's own moves go on";
        // Nothing turns the event loop between the wait and the input, so no move of Solve's can
        // slip in after this count is read.
        const int before = grid().moveCt();
        row.input();
        // Checked before the event loop turns: the input must stop Solve at once, not at its next
        // step.
        EXPECT_FALSE(assistant.isSolving());
        row.check(before);
        turnEventLoop();
        // Checked again after a turn, in case a step that was already queued set it going again.
        EXPECT_FALSE(assistant.isSolving());
    }
}

// A line move pushes all the tiles between the blank and the edge by one cell, yet counts as one
// move and is undone as one.
TEST_F(Screen, ShiftArrowSlidesTheWholeLineToTheBoardsEdgeAndCtrlZTakesItBack) {
    // Intro A has unit tiles only: a line move that way runs to the far edge of the board.
    screen->boardArea()->setFocus();
    struct Row {
        Qt::Key key;
        Direction direction;
    };
    // The order gives the test something to move: after Left the blank is at the right edge, so
    // Right has a full row to slide, and Down has a full column after Up.
    const Row rows[] = {{Qt::Key_Left, Direction::Left},
                        {Qt::Key_Right, Direction::Right},
                        {Qt::Key_Up, Direction::Up},
                        {Qt::Key_Down, Direction::Down}};
    for (const Row& row : rows) {
        SCOPED_TRACE(directionName(row.direction));
        const Point blank = grid().blankCell();
        const int moves = grid().moveCt();
        // Where the blank must end up: opposite to the way the tiles go. On a board 3 wide with
        // the blank at (0, 1), sliding left takes it to (2, 1). The coordinate across the slide
        // keeps its value.
        const Point far{row.direction.dx < 0   ? grid().maxX()
                        : row.direction.dx > 0 ? 0
                                               : blank.x,
                        row.direction.dy < 0   ? grid().maxY()
                        : row.direction.dy > 0 ? 0
                                               : blank.y};
        QTest::keyClick(screen->boardArea(), row.key, Qt::ShiftModifier);
        EXPECT_EQ(grid().blankCell(), far);
        // A blank that is already at that edge has no tile to pull in, so the key does nothing and
        // counts nothing.
        EXPECT_EQ(grid().moveCt(), moves + (far == blank ? 0 : 1)) << "one move, or none";
        if (far == blank) {
            continue;
        }
        EXPECT_TRUE(board()->moveDriver().isRunning()) << "animated like a click";
        // One undo has to bring the whole line back, not just its last tile.
        QTest::keyClick(screen->boardArea(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(grid().blankCell(), blank);
        EXPECT_EQ(grid().moveCt(), moves);
        // Repeats the slide so that the next row starts with the blank at an edge.
        QTest::keyClick(screen->boardArea(), row.key, Qt::ShiftModifier); // and again, kept
    }
}

// Return plays the hint that is showing, so the pair of keys can be pressed over and over. The
// test follows up to three such steps and stops early if the puzzle gets solved.
TEST_F(Screen, HThenReturnPlaysTheHintsOneByOneAndEachStaysUntilItsMove) {
    screen->boardArea()->setFocus();
    QTest::keyClick(screen->boardArea(), Qt::Key_Return);
    EXPECT_EQ(grid().moveCt(), 0) << "Return without a hint moves nothing";
    for (int step = 1; step <= 3 && !grid().isSolved(); ++step) {
        SCOPED_TRACE(step);
        QTest::keyClick(screen->boardArea(), Qt::Key_H);
        // Waits until the hint has arrived, not just appeared, so that the next check is about a
        // hint at rest.
        ASSERT_TRUE(turnEventLoopUntil(
            [this] {
                return board()->isShowingHint() &&
                       board()->hintDriver().status() == AnimationDriver::Status::Finished;
            },
            30000));
        turnEventLoop();
        EXPECT_TRUE(board()->isShowingHint()) << "it stays once it has arrived";
        const Point cell = *board()->hintCell();
        // The expected result comes from the rules: the hinted piece is moved on a copy of the
        // grid, and the real board must match it after Return.
        auto expected = Grid::copy(grid());
        ASSERT_TRUE(expected->Cascade(*expected->pieceAt(cell.x, cell.y)));

        // The second step uses Enter on the keypad, a key code of its own with its own modifier,
        // so both keys are covered.
        QTest::keyClick(screen->boardArea(), step == 2 ? Qt::Key_Enter : Qt::Key_Return,
                        step == 2 ? Qt::KeypadModifier : Qt::NoModifier);
        // Asking for a hint adds nothing to the count, so after each step it equals the number of
        // hints played.
        EXPECT_EQ(grid().moveCt(), step);
        EXPECT_EQ(grid().ComputeTileKeyMatrix(), expected->ComputeTileKeyMatrix());
        EXPECT_EQ(grid().blankCell(), expected->blankCell());
        EXPECT_FALSE(board()->isShowingHint()) << "its move ends it";
    }
}

TEST_F(Screen, RightClickMenuKeyAndShiftF10OpenTheBoardMenu) {
    QMenu* menu = screen->boardMenu();
    // The menu runs its own event loop: a zero timer looks from inside it and closes it.
    auto opensMenu = [&](const std::function<void()>& ask) {
        // Two separate facts: looked says that the timer has fired, shown says that the menu was
        // open at that moment. Without the first, a menu that stays closed could not be told from
        // a timer still waiting.
        bool looked = false;
        bool shown = false;
        // Has to be queued before ask(), which does not return while the menu is open. If it came
        // after, nothing would close the menu and the test would hang.
        QTimer::singleShot(0, menu, [&] {
            looked = true;
            shown = menu->isVisible();
            menu->close();
        });
        ask();
        // When no menu opens, the timer fires in this wait. It also keeps the two local flags
        // alive until the timer has written to them.
        EXPECT_TRUE(turnEventLoopUntil([&] { return looked; }));
        return shown;
    };
    const QPoint centre = screen->boardArea()->boardRect().center();
    EXPECT_TRUE(opensMenu([&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, centre,
                                screen->boardArea()->mapToGlobal(centre));
        QCoreApplication::sendEvent(screen->boardArea(), &event);
    })) << "right click";
    EXPECT_TRUE(opensMenu([&] {
        // A keyboard request comes with the position (0, 0) and not the pointer's, and must open
        // the menu all the same.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                screen->boardArea()->mapToGlobal(QPoint(0, 0)));
        QCoreApplication::sendEvent(screen->boardArea(), &event);
    })) << "Menu key";
    screen->boardArea()->setFocus();
    EXPECT_TRUE(opensMenu([&] {
        QTest::keyClick(screen->boardArea(), Qt::Key_F10, Qt::ShiftModifier);
    })) << "Shift+F10";
    // The opposite case: without Shift the same key must leave the menu closed.
    EXPECT_FALSE(opensMenu([&] { QTest::keyClick(screen->boardArea(), Qt::Key_F10); }))
        << "F10 alone";
}

// A command or a selection takes the focus to a button or a list. Afterwards the board must have
// it back, so the player can go on with the arrows without a click.
TEST_F(Screen, ArrowKeysReachTheBoardAfterCommandsAndSelections) {
    auto arrowsMoveATile = [this] {
        // Read anew on each call, because Restore and a new game set the count back.
        const int moves = grid().moveCt();
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
            // The key goes to whatever widget has the focus, not to the board area. Were the focus
            // still on a button or list, no tile would move and the check would fail.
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
    // The button holds the focus before the click, so the focus really has to travel back to the
    // board.
    screen->rescrambleButton()->setFocus();
    QTest::mouseClick(screen->rescrambleButton(), Qt::LeftButton);
    turnEventLoop();
    EXPECT_TRUE(arrowsMoveATile()) << "after Rescramble";

    screen->restoreButton()->setFocus();
    QTest::mouseClick(screen->restoreButton(), Qt::LeftButton);
    turnEventLoop();
    EXPECT_TRUE(arrowsMoveATile()) << "after Restore";

    screen->difficultyList()->setFocus();
    // Emitted by hand as if the player had chosen the entry; this starts a load, so the arrows are
    // tried after it has finished.
    emit screen->difficultyList()->activated(2); // "Easy"
    waitForReady();
    // Compares addresses: the controller hands out the shared Difficulty::Easy object itself, not
    // a copy.
    EXPECT_EQ(&screen->controller().difficulty(), &Difficulty::Easy);
    EXPECT_TRUE(arrowsMoveATile()) << "after a selection";
}

// While pictures load, the controls that act on a game are off and help stays available.
// Afterwards each one depends on the game that has arrived.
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
    // Checks the end of the levels, where there is nothing to go on to. Choosing the level also
    // chooses a design, which the list must show.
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
    // Without an open dialog the reset below would destroy an ordinary window and prove nothing.
    ASSERT_NE(screen->helpDialog(), nullptr);
    screen.reset();
}

TEST_F(Screen, EveryWayOfClosingHelpGivesTheArrowsBackToTheBoard) {
    enum class Close { escape, enter, space, ok };
    // All four ways run on the same screen, so each closing must also leave things fit for the
    // next opening.
    for (const Close close : {Close::escape, Close::enter, Close::space, Close::ok}) {
        SCOPED_TRACE(static_cast<int>(close));
        QTest::mouseClick(screen->howToPlayButton(), Qt::LeftButton);
        turnEventLoop();
        HowToPlayDialog* dialog = screen->helpDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->finishFade();
        // The command asked for the board as well; the request waits for the dialog to close.
        EXPECT_EQ(QApplication::focusWidget(), dialog->panel());
        // The three keys go to the panel, which has the focus, while OK is pressed with the mouse.
        switch (close) {
        case Close::escape:
            QTest::keyClick(dialog->panel(), Qt::Key_Escape);
            break;
        case Close::enter:
            QTest::keyClick(dialog->panel(), Qt::Key_Return);
            break;
        case Close::space:
            QTest::keyClick(dialog->panel(), Qt::Key_Space);
            break;
        case Close::ok:
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            break;
        }
        // Closing fades the dialog out first; jumping to the end of that lets the deletion go
        // ahead without a real wait.
        dialog->finishFade();
        ASSERT_TRUE(helpGone());
        EXPECT_EQ(QApplication::focusWidget(), screen->boardArea());
        const std::string level = screen->controller().selectedWireframeKey();
        // Had the focus gone to the level list, these keys would step through the levels. Down and
        // then Up could end on the same level again, so the number of loads is checked too: it
        // must still be 1, the one from the start.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(screen->controller().selectedWireframeKey(), level);
        EXPECT_EQ(screen->controller().loadsStarted(), 1);
    }
}

TEST_F(Screen, F1OpensHelpAndNeitherF1NorCtrlQMovesATile) {
    QTest::keyClick(screen->boardArea(), Qt::Key_F1);
    turnEventLoop();
    ASSERT_NE(screen->helpDialog(), nullptr);
    // Closes the dialog from code and not through a key, so no key press of the closing can reach
    // the board.
    screen->helpDialog()->requestClose();
    screen->helpDialog()->finishFade();
    ASSERT_TRUE(helpGone());
    EXPECT_EQ(grid().moveCt(), 0);
    EXPECT_EQ(QApplication::focusWidget(), screen->boardArea());
}

// The title band, the selection row and the sections' places in each window shape.
struct ShapeRow {
    // The window to test; its shape decides the arrangement.
    QSize size;
    bool atListSize; // whether the lists keep the list text size of the window
};
// Shared by the two tests that follow. The rows with false are the landscape ones, where the lists
// may use smaller text to fit beside the board.
const ShapeRow shapeRows[] = {
    {{1600, 900}, false}, {{1280, 720}, false}, {{1000, 1000}, true}, {{1200, 800}, true},
    {{800, 1200}, true},  {{600, 1000}, true},  {{600, 600}, true},   {{1920, 1080}, false},
    {{1000, 600}, false}, // the smallest landscape window that must show whole values
};

TEST_F(Screen, TheTitleBandSitsBetweenEqualGapsWithItsCreditsAtTheTextSize) {
    auto* band = screen->findChild<TitleBand*>(QStringLiteral("titleBand"));
    ASSERT_NE(band, nullptr);
    for (const ShapeRow& row : shapeRows) {
        // Packs both sides into one number for the failure message: 1600 x 900 shows as 16000900.
        SCOPED_TRACE(row.size.width() * 10000 + row.size.height());
        screen->resize(row.size);
        turnEventLoop();
        const Dimensions d{QSizeF(row.size)};
        // Landscape puts the wider choice of gap, space1, under the band; the other two
        // arrangements use space2 there.
        const double gap = d.orientation == Orientation::landscape ? d.space1 : d.space2;
        // The widget is taller than the band the player sees, since it keeps room for the shadow
        // at its foot. The gap is measured from the visible edge.
        const int bandBottom = band->y() + band->height() - band->shadowRoom();
        // Each label sits directly on its list, so the label's top is the list's top less the
        // label's height.
        const int labelsTop = screen->levelList()->y() - findLabel("tileLayoutLabel")->height();
        EXPECT_NEAR(labelsTop - bandBottom, gap, 1.0) << "the visible gap under the band";
        // In landscape the column is centred vertically, so the space above the band depends on
        // what is left over and is not a fixed gap.
        if (d.orientation != Orientation::landscape) {
            EXPECT_NEAR(band->y(), d.space2, 1.0) << "the gap above the band";
        }
        for (QLabel* credit : band->findChildren<QLabel*>()) {
            if (credit->text().isEmpty()) {
                continue; // the title picture
            }
            EXPECT_EQ(credit->font().pixelSize(), px(d.h2));
            EXPECT_LE(credit->geometry().right(), band->width());
            // An empty hint would fit any width, so this keeps the next check meaningful: the text
            // must have a size, and that size must fit into the label without being cut off.
            EXPECT_GE(credit->sizeHint().width(), 1);
            EXPECT_LE(credit->sizeHint().width(), credit->width());
        }
    }
}

TEST_F(Screen, TheSelectionRowShowsWholeValuesWithRoomBetweenColumns) {
    // The widest entries: the two-digit levels, and the plus-sign design of Level 9.
    struct Choice {
        const char* level;
        const char* design;
    };
    for (const Choice choice :
         {Choice{"Level 12 (5×5)", "5×5 grid #2"}, Choice{"Level 9 (4×4)", "4×4 plus-sign"}}) {
        // The level goes first because the design has to be one of its own. One wait then covers
        // both selections.
        screen->controller().selectLevel(choice.level);
        screen->controller().selectDesign(choice.design);
        waitForReady();
        for (const ShapeRow& row : shapeRows) {
            SCOPED_TRACE(std::string(choice.design) + " " + std::to_string(row.size.width()) + "x" +
                         std::to_string(row.size.height()));
            screen->resize(row.size);
            turnEventLoop();
            const Dimensions d{QSizeF(row.size)};
            // One rectangle for each column, joined from label and list, since either of them can
            // be the wider one.
            QRect columns[3];
            const DropDown* lists[] = {screen->levelList(), screen->difficultyList(),
                                       screen->designList()};
            const char* labels[] = {"tileLayoutLabel", "difficultyLabel", "imageLabel"};
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(lists[i]->showsWholeValue()) << lists[i]->currentText().toStdString();
                if (row.atListSize) {
                    EXPECT_EQ(lists[i]->font().pixelSize(), px(d.dropdownFontSize));
                }
                // When the lists have to shrink they shrink together, so that the row never mixes
                // text sizes.
                EXPECT_EQ(lists[i]->font().pixelSize(), lists[0]->font().pixelSize());
                columns[i] = lists[i]->geometry() | findLabel(labels[i])->geometry();
            }
            for (int i = 0; i < 2; ++i) {
                // QRect::right() is the last pixel inside, hence the extra 1: a column ending at
                // 174 and the next starting at 225 have 50 free pixels between them. One pixel is
                // allowed for rounding.
                EXPECT_GE(columns[i + 1].left() - columns[i].right() - 1, px(d.space1) - 1);
            }
        }
    }
}

TEST_F(Screen, LandscapeListsStayLegibleAtFourFifthsOfTheLabelsBesideTheBoard) {
    // The widest entries, in windows whose control column is too narrow for the row.
    screen->controller().selectLevel("Level 12 (5×5)");
    screen->controller().selectDesign("5×5 grid #2");
    waitForReady();
    // All of these are landscape, from small to large; 1300 x 500 is much wider than it is high,
    // and 1000 x 600 is close to the shape where landscape ends.
    const QSize windows[] = {{1092, 614}, {1300, 500}, {1600, 900}, {2048, 1152}, {1000, 600}};
    const char* labelNames[] = {"tileLayoutLabel", "difficultyLabel", "imageLabel"};
    const DropDown* shown[] = {screen->levelList(), screen->difficultyList(), screen->designList()};
    for (const QSize window : windows) {
        SCOPED_TRACE(std::to_string(window.width()) + "x" + std::to_string(window.height()));
        screen->resize(window);
        turnEventLoop();
        const Dimensions d{QSizeF(window)};
        ASSERT_EQ(d.orientation, Orientation::landscape);
        const int boardLeft = screen->boardArea()->x();
        // Prints the sizes that came out, as a record in the test's log; no check depends on it.
        std::cout << window.width() << " x " << window.height() << ": lists "
                  << shown[0]->font().pixelSize() << " px, labels "
                  << findLabel(labelNames[0])->font().pixelSize() << " px\n";
        // The row's full extent, from the first column to the last, labels included.
        const QRect row = findLabel(labelNames[0])->geometry().united(shown[0]->geometry()) |
                          findLabel(labelNames[2])->geometry().united(shown[2]->geometry());
        auto* band = screen->findChild<TitleBand*>(QStringLiteral("titleBand"));
        // Applies when the lists have shrunk although there was free space between the band and
        // the board. The row must then have spread beyond the band, since shrinking comes after
        // that space is used.
        if (shown[0]->font().pixelSize() < px(d.dropdownFontSize) &&
            boardLeft - 2 * px(d.space2) > band->width()) {
            EXPECT_GT(row.width(), band->width()) << "the room beside the board goes first";
        }
        for (int i = 0; i < 3; ++i) {
            const int list = shown[i]->font().pixelSize();
            const int label = findLabel(labelNames[i])->font().pixelSize();
            EXPECT_GE(list, smallestLegibleListTextSize);
            // Pins the constant itself. Otherwise lowering it would quietly weaken the check
            // above.
            EXPECT_GE(smallestLegibleListTextSize, 12);
            // A label of 20 pixels asks for a list of 16; the tolerance of 1 takes up the rounding
            // of both sizes to whole pixels.
            EXPECT_NEAR(list, 0.8 * label, 1.0) << "the lists at four fifths of the labels";
            EXPECT_LE(list, px(d.dropdownFontSize));
            EXPECT_TRUE(shown[i]->showsWholeValue()) << shown[i]->currentText().toStdString();
            const QRect column = shown[i]->geometry() | findLabel(labelNames[i])->geometry();
            EXPECT_GE(column.left(), 0);
            EXPECT_LT(column.right(), boardLeft) << "the row stays beside the board";
        }
    }
}

// Going through all levels in four windows, the first level sets the sizes and the others must
// repeat them. Lists that took their width from the current entries would jump whenever the level
// changed.
TEST_F(Screen, ChoosingALevelChangesNoListsSizeOrTextSize) {
    // The designs in "Image:" change with the level; no list's size or text may follow them.
    // (In a landscape window the lists may move up or down: the control column is centred
    // vertically, and the goal's height follows the level's proportions.)
    const QSize windows[] = {{1600, 900}, {1280, 720}, {1000, 1000}, {600, 1000}};
    // Holds a size and a text size for each of the three lists, keyed by the window's index.
    std::map<int, std::array<std::pair<QSize, int>, 3>> first; // by window
    for (const std::string& level : screen->controller().wireframes().keys()) {
        screen->controller().selectLevel(level);
        waitForReady();
        for (std::size_t w = 0; w < std::size(windows); ++w) {
            SCOPED_TRACE(level + " in " + std::to_string(windows[w].width()) + "x" +
                         std::to_string(windows[w].height()));
            screen->resize(windows[w]);
            turnEventLoop();
            std::array<std::pair<QSize, int>, 3> lists;
            const DropDown* shown[] = {screen->levelList(), screen->difficultyList(),
                                       screen->designList()};
            for (std::size_t i = 0; i < 3; ++i) {
                lists[i] = {shown[i]->size(), shown[i]->font().pixelSize()};
                EXPECT_TRUE(shown[i]->showsWholeValue());
            }
            // try_emplace stores the sizes on the first level and leaves them alone later, so
            // known is always the first level's entry.
            const auto [known, isNew] = first.try_emplace(static_cast<int>(w), lists);
            // Skipped when the entry is new, as it would be compared with itself.
            for (std::size_t i = 0; i < 3 && !isNew; ++i) {
                EXPECT_EQ(lists[i].first, known->second[i].first) << "list " << i;
                EXPECT_EQ(lists[i].second, known->second[i].second) << "list " << i;
            }
        }
    }
}

// A plain push button takes Space by itself, while Return and Enter need extra handling. All three
// must do the same here, and the focus must go back to the board.
TEST_F(Screen, ReturnAndEnterPressTheFocusedButton) {
    struct Press {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Press press : {Press{"Return", Qt::Key_Return, {}},
                              Press{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
                              Press{"Space", Qt::Key_Space, {}}}) {
        SCOPED_TRACE(press.name);
        // Makes one move so that Restore has something to take back. The previous key's Restore
        // has set the count to 0, so this is needed in every round.
        for (Direction d : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
            if (grid().moveCt() == 0) {
                board()->ShiftDirection(d);
            }
        }
        ASSERT_GT(grid().moveCt(), 0);
        screen->restoreButton()->setFocus();
        QTest::keyClick(screen->restoreButton(), press.key, press.modifiers);
        turnEventLoop();
        // A count back at 0 is the proof that the key really pressed the button.
        EXPECT_EQ(grid().moveCt(), 0);
        EXPECT_EQ(QApplication::focusWidget(), screen->boardArea());
    }
}

// The frame must be visible and still leave the control as it was. The test grabs each control
// with and without focus, measures the blue from the edges and compares the rest pixel by pixel.
TEST_F(Screen, ListsAndButtonsShowABlueFocusFrameThatMovesNoText) {
    const QColor blue(0x21, 0x96, 0xF3);
    // How deep the blue reaches in from the middle of each side: the thinnest side.
    const auto frameDepth = [&](const QImage& image) {
        const QRect r = image.rect();
        // Starts in the middle of each side, away from the rounded corners; the step with the same
        // index leads inwards from there.
        const QPoint starts[] = {{0, r.center().y()},
                                 {r.right(), r.center().y()},
                                 {r.center().x(), 0},
                                 {r.center().x(), r.bottom()}};
        const QPoint steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        // Larger than the limit of 20 in the loop, so the first side always replaces it.
        int thinnest = 100;
        for (int side = 0; side < 4; ++side) {
            int depth = 0;
            // Counts pixels of exactly this blue, so a blended edge pixel ends the count. The
            // limit stops it in a control that is blue all through.
            while (depth < 20 && image.pixelColor(starts[side] + depth * steps[side]) == blue) {
                ++depth;
            }
            thinnest = std::min(thinnest, depth);
        }
        return thinnest;
    };
    for (const QSize window : {QSize(1600, 900), QSize(600, 600)}) {
        screen->resize(window);
        turnEventLoop();
        for (QWidget* control : {static_cast<QWidget*>(screen->levelList()),
                                 static_cast<QWidget*>(screen->designList()),
                                 static_cast<QWidget*>(screen->howToPlayButton()),
                                 static_cast<QWidget*>(screen->restoreButton())}) {
            SCOPED_TRACE(control->objectName().toStdString() + " in " +
                         std::to_string(window.width()));
            // Parks the focus on the board, so the first picture shows the control without its
            // frame.
            screen->boardArea()->setFocus();
            turnEventLoop();
            const QImage unfocused = control->grab().toImage();
            const QSize size = control->size();
            control->setFocus();
            turnEventLoop();
            // The frame is drawn inside the control; if the control grew to make room for it, its
            // neighbours would shift.
            EXPECT_EQ(control->size(), size);
            const QImage focused = control->grab().toImage();
            const int depth = frameDepth(focused);
            EXPECT_GE(depth, 2) << "a frame of the theme's blue, at least 2 pixels wide";
            EXPECT_EQ(frameDepth(unfocused), 0);
            // Inside the frame and its rounded corners nothing changes: the text stays put.
            const int corner = 3 * depth;
            // For a frame 2 pixels deep this leaves out 6 pixels on every side and compares what
            // remains.
            const QRect inside = focused.rect().adjusted(corner, corner, -corner, -corner);
            EXPECT_EQ(focused.copy(inside), unfocused.copy(inside));
        }
    }
}

TEST_F(Screen, PortraitStacksTheBoardSectionRightUnderTheButtons) {
    screen->resize(800, 1200);
    turnEventLoop();
    const Dimensions d{QSizeF(800, 1200)};
    // The lower of two edges: the last button with its margin, or the goal's picture. The + 1
    // turns QRect::bottom(), the last row inside, into the first row below, where the move count
    // line has to start.
    const int rowBottom =
        std::max(screen->nextLevelButton()->geometry().bottom() + 1 + px(d.space4),
                 screen->thumbnail()->pictureGeometry().bottom() + 1);
    EXPECT_EQ(screen->moveCountLine()->y(), rowBottom);
}

TEST_F(Screen, TheBoardShowsAFocusRingThatCoversNoTile) {
    screen->resize(1000, 1000);
    screen->boardArea()->setFocus();
    turnEventLoop();
    const QImage image = screen->grab().toImage();
    BoardArea* area = screen->boardArea();
    // The grab is of the whole screen, so the board's rectangle is mapped into the screen's
    // coordinates first.
    const QRect boardRect(board()->mapTo(screen.get(), QPoint(0, 0)), board()->size());
    // Moves the left and top edges out by one pixel, so ring.left() and ring.top() lie just
    // outside the board.
    const QRect ring = boardRect.adjusted(-1, -1, 0, 0);
    ASSERT_GE(area->ringWidth(), 2);
    // The ring's colour just outside every side of the board, the board's black/tiles inside.
    for (const QPoint outside : {QPoint(ring.left(), boardRect.center().y()),
                                 QPoint(boardRect.right() + 1, boardRect.center().y()),
                                 QPoint(boardRect.center().x(), ring.top()),
                                 QPoint(boardRect.center().x(), boardRect.bottom() + 1)}) {
        EXPECT_EQ(image.pixelColor(outside), QColor(0x21, 0x96, 0xF3))
            << outside.x() << "," << outside.y();
    }
    // Two pixels in from the corner must already belong to the board; a ring drawn over the tiles
    // would show here.
    EXPECT_NE(image.pixelColor(boardRect.topLeft() + QPoint(2, 2)), QColor(0x21, 0x96, 0xF3));

    screen->levelList()->setFocus();
    turnEventLoop();
    const QImage unfocused = screen->grab().toImage();
    // The same spot as before, now with the focus on a list: the ring has to go when the focus
    // does.
    EXPECT_NE(unfocused.pixelColor(ring.left(), boardRect.center().y()), QColor(0x21, 0x96, 0xF3));
}

// The outline is centred on the picture's edge, so half of it falls outside the picture. A widget
// that fitted the picture exactly would cut that half off.
TEST_F(Screen, TheGoalsOuterOutlineIsDrawnWhole) {
    screen->resize(1000, 1000);
    turnEventLoop();
    const Thumbnail* goal = screen->thumbnail();
    ASSERT_NE(goal, nullptr);
    const QRect picture = goal->pictureGeometry();
    const Grid& solution = *screen->controller().immutableGrid();
    // The side of one cell: the smaller of the two scales, so that all columns and rows fit.
    const double d = std::min(picture.width() / double(solution.colCt()),
                              picture.height() / double(solution.rowCt()));
    // Half the outline's width in whole pixels: a cell of 80 gives 0.0375 × 80 = 3, and the loop
    // below then checks the pixels 1 and 2 outside the edge.
    const int half = static_cast<int>(std::floor(0.0375 * d));
    // With less than 2 the loop would not run at all and the test would pass without looking.
    ASSERT_GE(half, 2);
    const QImage image = screen->grab().toImage();
    // Half the outline's width lies outside the picture, on the left and at the top.
    for (int k = 1; k < half; ++k) {
        EXPECT_EQ(image.pixelColor(picture.left() - k, picture.center().y()), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(picture.center().x(), picture.top() - k), QColor(Qt::black));
    }
}

TEST_F(Screen, TabVisitsListsButtonsThenTheBoard) {
    screen->levelList()->setFocus();
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    // Seven presses after the starting widget give the eight stops. Each key goes to the widget
    // that has the focus by then, so one wrong stop shows in all that follow.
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

TEST(FirstWindowSize, TakesTheScreensShapeWithinFourFifthsOfIt) {
    struct Row {
        QSize available;
        QSize window;
        Orientation orientation;
    };
    // Four fifths of the screen, rounded down: 1366 x 768 gives 1092 x 614. Of 1280 x 1024 that is
    // 1024 x 819, too square for landscape, so the height becomes 1024 / 1.7 = 602. Of 1200 x 1920
    // it is 960 x 1536, and the width becomes 0.6 × 1536 = 921.
    for (const Row& row : {
             Row{{1920, 1080}, {1536, 864}, Orientation::landscape},
             Row{{1366, 768}, {1092, 614}, Orientation::landscape},
             Row{{1080, 1920}, {864, 1536}, Orientation::portrait},
             Row{{2560, 1440}, {2048, 1152}, Orientation::landscape},
             // Squarer screens: the full width of the four fifths, the height cut to 1.7 : 1,
             // or the full height and the width cut to 0.6 : 1.
             Row{{1280, 1024}, {1024, 602}, Orientation::landscape},
             Row{{1024, 1024}, {819, 481}, Orientation::landscape},
             Row{{1200, 1920}, {921, 1536}, Orientation::portrait},
             // Wider than 1.7 : 1 already: the whole four fifths.
             Row{{3440, 1440}, {2752, 1152}, Orientation::landscape},
             // A screen too small for the shape gives the window's least size, never more than
             // the screen.
             Row{{600, 450}, {480, 360}, Orientation::square},
             Row{{300, 200}, {300, 200}, Orientation::square},
         }) {
        SCOPED_TRACE(row.available.width() * 10000 + row.available.height());
        const QSize window = firstWindowSize(row.available);
        EXPECT_EQ(window, row.window);
        // Rounding must not push the size over the boundary, so the orientation is worked out
        // again from the result.
        EXPECT_EQ(Dimensions{QSizeF(window)}.orientation, row.orientation);
    }
}

// Follows the real window through its life: empty before it is shown, filled by show(), resized,
// hidden, shown again and destroyed. The fixture is not used because it makes the screen without a
// window around it.
TEST(MainWindow, BuildsTheScreenWhenShownAndKeepsItFillingTheWindow) {
    std::unique_ptr<MainWindow> window = createMainWindow();
    EXPECT_EQ(window->windowTitle(), "Vardello");
    EXPECT_EQ(window->homePage(), nullptr) << "nothing of the screen is built before the window";
    window->resize(1200, 800);
    window->show();
    QApplication::setActiveWindow(window.get());

    // Built within show(), so the first frame already has the whole screen to paint: its loading
    // state, since the pictures are read from the event loop.
    MyHomePage* const page = window->homePage();
    // Checked without turning the event loop, which is why the page must exist as soon as show()
    // returns.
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
    // Again no turn of the loop: the page has to follow within the resize itself, or a frame could
    // show the old arrangement in the new window.
    EXPECT_EQ(page->geometry(), window->rect());
    EXPECT_EQ(page->orientation(), Orientation::portrait);
    window->hide();
    window->show();
    // A second page would throw the running game away, so the pointer must be the same.
    EXPECT_EQ(window->homePage(), page) << "shown again, the window keeps its screen";

    // Destroys the window first, then waits for jobs still running in the thread pool, and last
    // delivers the events they may have posted. In this order nothing is left over for the next
    // test.
    window.reset();
    QThreadPool::globalInstance()->waitForDone();
    turnEventLoop();
}

} // namespace
} // namespace vardello
