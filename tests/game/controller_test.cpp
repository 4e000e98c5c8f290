// The game controller: start, new games, Rescramble, Restore, Next Level, loading states, hints,
// Solve and the solver's warm-up.
#include "game/controller.h"
#include "game/solverrunner.h"
#include "model/notifier.h"

#include "../support/eventloop.h"
#include "../support/solver.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string_view>

namespace vardello {

// The tests' view of the solver's worker, which the screen never needs.
struct SolverRunnerWatch {
    // A warm-up waits or runs, or its answer is on its way to the UI thread.
    static bool warming(const SolverRunner& runner) { return runner._warmUp != 0; }
    // The warm-up is in the solver (not waiting for the worker any more).
    static bool warmUpRunning(SolverRunner& runner) {
        // _running is read under the runner's lock. Zero stands for no warm-up and is tested
        // first, since two zeros would compare equal and pass for a running one.
        const std::lock_guard<std::mutex> hold(runner._lock);
        return runner._warmUp != 0 && runner._running == runner._warmUp;
    }
    // The question asked is for the warm-up's position and takes its answer: no second search.
    static bool questionTakesWarmUp(const SolverRunner& runner) {
        // The flag counts only while there is a question, that is, while _question is not zero.
        return runner._question != 0 && runner._questionTakesWarmUp;
    }
};

namespace {

using testing::turnEventLoopUntil;

// How long a test waits for the solver before it fails: generous, since the sanitizer builds fill
// a 5×5 board's tables many times slower.
constexpr int solverWaitMs = 120000;

class Controller : public ::testing::Test {
protected:
    // The fixed seed makes the scrambles drawn after this call the same on every run, so a failure
    // can be repeated.
    void SetUp() override { state.seedRandom(11); }

    // A failed assertion in here returns from this helper only; the test that called it records
    // the failure and runs on.
    void waitForLoad() {
        ASSERT_TRUE(turnEventLoopUntil([this] { return state.imagesLoaded(); }));
        testing::turnEventLoop(); // the rebuild request that follows
    }

    // Writes the keys column by column, then the blank's x and y, so that boards can be compared
    // by content and not by object. A column holding 1 and 4 adds "1,4,", and a blank at (2, 1)
    // ends the text with "@21". One digit for each coordinate is enough for boards of up to ten
    // columns and rows.
    std::string boardText() const {
        const auto keys = state.grid()->ComputeTileKeyMatrix();
        std::string text;
        for (const auto& column : keys) {
            for (const TileKey key : column) {
                text += std::to_string(key) + ",";
            }
        }
        return text + "@" + std::to_string(state.grid()->blankCell().x) +
               std::to_string(state.grid()->blankCell().y);
    }

    MyHomePageState state;
};

TEST_F(Controller, StartsOnTheFirstLevelAndLoadsLater) {
    EXPECT_EQ(state.selectedWireframeKey(), "Intro A (2×3)");
    EXPECT_EQ(state.selectedDesignKey(), "2×3 intro");
    EXPECT_EQ(&state.difficulty(), &Difficulty::Trivial);
    EXPECT_FALSE(state.imagesLoaded());
    EXPECT_EQ(state.loadsStarted(), 0) << "the load waits for a later turn of the event loop";
    // Moves change the board in play, so it must be an object apart from the goal and from the
    // scramble kept for Restore. A shared grid would let play alter what Restore gives back.
    EXPECT_NE(state.grid(), state.immutableGrid());
    EXPECT_NE(state.grid(), state.restoreScramblingGrid());
    EXPECT_FALSE(state.grid()->isSolved());
    EXPECT_EQ(state.grid()->moveCt(), 0);
    waitForLoad();
    // One picture for each cell of the 2×3 board, the blank's own included.
    EXPECT_EQ(state.images()->size(), 6u);
    EXPECT_EQ(state.loadsStarted(), 1);
}

TEST_F(Controller, SolvedDifficultyStartsSolved) {
    waitForLoad();
    state.selectDifficulty("Solved");
    EXPECT_FALSE(state.imagesLoaded());
    EXPECT_TRUE(state.grid()->isSolved());
    EXPECT_EQ(state.grid()->moveCt(), 0);
    waitForLoad();
    // The start kept for Restore is the solved board itself here, so Restore must not scramble it.
    state.restoreCommand();
    EXPECT_TRUE(state.grid()->isSolved());
}

TEST_F(Controller, RestoreGivesTheScrambleBackEveryTime) {
    waitForLoad();
    const std::string scrambled = boardText();
    const quint64 key = state.puzzleKey();
    // Play until the board changes, then restore twice.
    for (Direction d : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
        // The results are ignored, because the scramble decides which ways are open.
        state.game()->shift(d);
    }
    // Opposite shifts can bring the board back to where it was, so the move count, and not the
    // board's text, proves that something was played.
    ASSERT_GT(state.grid()->moveCt(), 0);
    state._restore();
    EXPECT_EQ(boardText(), scrambled);
    EXPECT_EQ(state.grid()->moveCt(), 0);
    // The key changes although the board's text is the same again: it tells one start from the
    // next, not one layout from another.
    EXPECT_NE(state.puzzleKey(), key);
    state._restore();
    EXPECT_EQ(boardText(), scrambled);
    // Checked after the second Restore: handing out the kept scramble itself would pass the text
    // comparison, yet the next move would spoil it.
    EXPECT_NE(state.grid(), state.restoreScramblingGrid());
    EXPECT_TRUE(state.imagesLoaded()) << "Restore loads nothing";
}

TEST_F(Controller, RestoreAfterSolvingGivesTheScrambleBack) {
    waitForLoad();
    const std::string scrambled = boardText();
    const std::vector<Direction> solution = testing::solve(*state.grid());
    ASSERT_FALSE(solution.empty());
    for (Direction d : solution) {
        // Each direction is valid only on the board that the ones before it left, so a refused
        // shift ends the test at once.
        ASSERT_TRUE(state.game()->shift(d));
    }
    ASSERT_TRUE(state.grid()->isSolved());
    state.restoreCommand();
    EXPECT_EQ(boardText(), scrambled);
    EXPECT_FALSE(state.grid()->isSolved());
    EXPECT_EQ(state.grid()->moveCt(), 0);
}

TEST_F(Controller, RescrambleKeepsGoalAndPictures) {
    waitForLoad();
    // The goal and the pictures are compared below as the same objects, not as equal ones, so a
    // rebuilt copy would fail.
    const auto goal = state.immutableGrid();
    const auto images = state.images();
    const int loads = state.loadsStarted();
    const quint64 key = state.puzzleKey();
    state.rescrambleCommand();
    // A load begins on a later turn of the event loop, so the loop must turn before the unchanged
    // count means that none was started.
    testing::turnEventLoop();
    EXPECT_EQ(state.immutableGrid(), goal);
    EXPECT_EQ(state.images(), images);
    EXPECT_TRUE(state.imagesLoaded());
    EXPECT_EQ(state.loadsStarted(), loads);
    EXPECT_NE(state.puzzleKey(), key);
    EXPECT_EQ(state.grid()->moveCt(), 0);
    EXPECT_FALSE(state.grid()->isSolved());
}

TEST_F(Controller, NextLevelKeepsTheDesignWhenItCan) {
    struct Row {
        const char* level;
        const char* design;
        const char* nextLevel;
        const char* nextDesign;
    };
    // Only the middle row keeps its design, because the next level offers the same one. In the
    // other two the board grows, from 2×3 to 3×4 and from 4×4 to 5×5, and a design of the new size
    // takes over.
    const Row rows[] = {
        {"Intro A (2×3)", "2×3 intro", "Intro B (3×4)", "3×4 ring"},
        {"Level 1 (4×4)", "4×4 bullseye", "Level 2 (4×4)", "4×4 bullseye"},
        {"Level 9 (4×4)", "4×4 plus-sign", "Level 10 (5×5)", "5×5 bullseye"},
    };
    waitForLoad();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        // Choosing a level and choosing a design each start a game, so the wait comes after the
        // second choice, when the row's game is in place.
        state.selectLevel(row.level);
        state.selectDesign(row.design);
        waitForLoad();
        EXPECT_TRUE(state.hasNextLevel());
        state.nextLevelCommand();
        EXPECT_EQ(state.selectedWireframeKey(), row.nextLevel);
        EXPECT_EQ(state.selectedDesignKey(), row.nextDesign);
        EXPECT_FALSE(state.imagesLoaded());
        waitForLoad();
    }
    state.selectLevel("Level 12 (5×5)");
    waitForLoad();
    EXPECT_FALSE(state.hasNextLevel());
    const auto grid = state.grid();
    // Called directly and not through the command: on the last level the method itself must do
    // nothing. The same grid and the pictures still loaded show that no new game began.
    state.moveToNextLevel();
    EXPECT_EQ(state.selectedWireframeKey(), "Level 12 (5×5)");
    EXPECT_EQ(state.grid(), grid);
    EXPECT_TRUE(state.imagesLoaded());
}

TEST_F(Controller, ChoosingTheCurrentValueStartsANewGame) {
    waitForLoad();
    const int loads = state.loadsStarted();
    const auto grid = state.grid();
    // The game already starts on Trivial, so this chooses the value that is set.
    state.selectDifficulty("Trivial");
    EXPECT_NE(state.grid(), grid);
    EXPECT_FALSE(state.imagesLoaded());
    waitForLoad();
    EXPECT_EQ(state.loadsStarted(), loads + 1);
    // Two games start back to back with no turn of the event loop between them, so the first may
    // be replaced before its load begins. The count is therefore only bounded: one load from the
    // choice above and at most two from these, which makes loads + 3.
    state.selectLevel(state.selectedWireframeKey());
    state.selectDesign(state.selectedDesignKey());
    waitForLoad();
    EXPECT_LE(state.loadsStarted(), loads + 3) << "at most one load a game, one at a time";
}

TEST_F(Controller, LevelChangeKeepsOrReplacesTheDesign) {
    waitForLoad();
    state.selectLevel("Level 1 (4×4)");
    EXPECT_EQ(state.selectedDesignKey(), "4×4 quilt");
    // Both levels offer this design, so the change of level must keep it and not fall back to the
    // new level's own choice.
    state.selectDesign("4×4 plus-sign");
    state.selectLevel("Level 2 (4×4)");
    EXPECT_EQ(state.selectedDesignKey(), "4×4 plus-sign");
    waitForLoad();
    // Fourteen pictures serve sixteen cells, since cells with the same key share one.
    EXPECT_EQ(state.images()->size(), 14u);
}

// Builds its own state instead of using the fixture, because the bundle is handed over on
// construction. The folder is empty, so the first picture already fails; the load must then end,
// with the reason naming that picture, and not stay running.
TEST(ControllerLoad, MissingPicturesLeaveTheGameLoadingWithAReason) {
    QTemporaryDir empty;
    MyHomePageState state(std::make_shared<FolderAssetBundle>(empty.path()));
    ASSERT_TRUE(turnEventLoopUntil([&] { return state.loadError().has_value(); }));
    EXPECT_FALSE(state.imagesLoaded());
    EXPECT_TRUE(state.loadError()->contains("design-practice-2x3/1.png"));
    EXPECT_FALSE(state.isLoadRunning());
}

// Hints and Solve: the answers come from a worker thread, so the tests wait for the signal.
struct Hints {
    // The connection keeps a pointer to this object, so it must not be copied or moved, and it has
    // to live for as long as hints can arrive.
    explicit Hints(MyHomePageState& state) {
        QObject::connect(&state.assistant(), &Assistant::hintReady, &state,
                         [this](Point cell, Direction direction) {
                             heard.push_back({cell, direction});
                         });
    }
    // Hints in the order they came. Tests clear the list or note its size before asking, so that
    // an older hint is not taken for the new answer.
    std::vector<std::pair<Point, Direction>> heard;
};

// The solver's warm-up, seen on the controller's solver runner (a child of its assistant):
// whether one is at work, and whether anything of it showed.
struct WarmUpWatch {
    // The search goes through children of children, which is how the runner below the assistant is
    // found. It has to exist already, because the result is dereferenced at once. The connections
    // point to this object, so it must stay where it was made.
    explicit WarmUpWatch(MyHomePageState& state) : runner(*state.findChild<SolverRunner*>()) {
        // Both flags stay set once they were true, until reset(), so a busy state that came and
        // went between two checks is still noticed.
        QObject::connect(&runner, &SolverRunner::searchingChanged, &state,
                         [this](bool searching) { searched = searched || searching; });
        QObject::connect(&state.assistant(), &Assistant::busyChanged, &state,
                         [this](bool isBusy) { busy = busy || isBusy; });
    }
    void reset() { searched = busy = false; }
    bool warming() const { return SolverRunnerWatch::warming(runner); }
    // Waits until the worker has taken the warm-up: a question asked before may take its place.
    bool warmUpRuns() const {
        return turnEventLoopUntil([this] { return SolverRunnerWatch::warmUpRunning(runner); });
    }

    SolverRunner& runner;
    bool searched = false; // the runner reported a question at work
    bool busy = false;     // the board showed that it is working
};

// The game's own test of a hint: the piece covering the cell moves that way when pressed.
bool hintIsLegal(const Grid& grid, const std::pair<Point, Direction>& hint) {
    Piece* piece = grid.pieceAt(hint.first.x, hint.first.y);
    // A cell without a piece makes a hint wrong, not a crash: the null test comes before the piece
    // is used.
    return piece != nullptr && grid.DirectionPieceCanCascade(*piece) == hint.second;
}

// An arrow-key move, the first way that the board allows.
bool moveSomething(Game& game) {
    // The chain stops at the first shift the board accepts, so one call plays at most one move.
    // Callers that count moves rely on that.
    return game.shift(Direction::Left) || game.shift(Direction::Up) ||
           game.shift(Direction::Right) || game.shift(Direction::Down);
}

// Each row starts a level, waits for its pictures, disturbs the warm-up or leaves it alone, and
// lets the last warm-up end before asking for a hint. The flags are reset only at the start of a
// row, so they cover everything up to that hint.
TEST_F(Controller, AfterTheWarmUpTheFirstHintOfABoardComesAtOnceAndNothingShowed) {
    // What happens while the warm-up runs; every case ends on a board whose warm-up has ended.
    enum class During { nothing, newGame, rescramble, moveThenRestore };
    struct Row {
        const char* name;
        const char* level;
        During during;
    };
    const Row rows[] = {
        {"a 4×4 board left alone", "Level 1 (4×4)", During::nothing},
        {"a new game cancels it", "Level 12 (5×5)", During::newGame},
        {"Rescramble cancels it and warms up the new scramble", "Level 12 (5×5)",
         During::rescramble},
        {"a move lets it run, Restore cancels it and warms up again", "Level 12 (5×5)",
         During::moveThenRestore},
    };
    state.selectDifficulty("Hard");
    Hints hints(state);
    WarmUpWatch watch(state);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        watch.reset();
        state.selectLevel(row.level);
        EXPECT_FALSE(watch.warming()) << "nothing of the solver runs before the pictures";
        waitForLoad();
        if (row.during != During::nothing) {
            // The row that does nothing has a 4×4 board, whose warm-up may already have ended
            // here, so only the 5×5 rows insist on one at work.
            ASSERT_TRUE(watch.warming());
        }
        switch (row.during) {
        case During::nothing:
            break;
        case During::newGame:
            state.selectLevel("Level 1 (4×4)");
            // The event loop has not turned since the choice, so the cancelling must happen within
            // the call itself.
            EXPECT_FALSE(watch.warming()) << "the old board's warm-up is cancelled";
            waitForLoad();
            break;
        case During::rescramble:
            state.rescrambleCommand();
            break;
        case During::moveThenRestore:
            ASSERT_TRUE(moveSomething(*state.game()));
            // Seen before Restore, so that what cancels the warm-up is Restore and not the move.
            // Restore also takes the move count back to zero, which the check after the wait
            // expects.
            EXPECT_TRUE(watch.warming());
            state.restoreCommand();
            break;
        }
        ASSERT_TRUE(turnEventLoopUntil([&] { return !watch.warming(); }, solverWaitMs));
        EXPECT_EQ(state.grid()->moveCt(), 0) << "a warm-up moves nothing";
        // The list is emptied and the loop does not turn between the command and the check, so a
        // hint that had to travel from the worker thread would arrive too late to be counted.
        hints.heard.clear();
        state.assistant().hintCommand();
        ASSERT_EQ(hints.heard.size(), 1u) << "the hint comes within the command, no search needed";
        EXPECT_TRUE(hintIsLegal(*state.grid(), hints.heard.back()));
        EXPECT_EQ(state.grid()->moveCt(), 0);
        EXPECT_FALSE(watch.searched) << "the board never showed that it was working";
        EXPECT_FALSE(watch.busy);
    }
}

TEST_F(Controller, AQuestionDuringTheWarmUpWaitsForItAndAMoveCancelsOnlyTheQuestion) {
    // Done on a 5×5 board while its warm-up runs: m a move, h a hint. The warm-up runs to its
    // end in every case; the question shows itself at work as usual.
    struct Row {
        const char* name;
        const char* during;
        bool takesTheWarmUpsAnswer; // the hint comes with the warm-up's end, no second search
    };
    const Row rows[] = {
        {"a hint for the position the warm-up solves takes its answer", "h", true},
        {"a hint after a move waits for the warm-up, then searches", "mh", false},
        {"a move cancels the hint that waits, and the warm-up runs on", "mhm", false},
        {"a move cancels the hint that took over, and the warm-up runs on", "hm", true},
    };
    state.selectDifficulty("Hard");
    Hints hints(state);
    WarmUpWatch watch(state);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        watch.reset();
        hints.heard.clear();
        state.selectLevel("Level 12 (5×5)");
        waitForLoad();
        // The warm-up must really be in the solver before the first step, otherwise a question
        // could go ahead of it and the rows would test another order.
        ASSERT_TRUE(watch.warmUpRuns());
        int moves = 0;
        for (const char step : std::string_view(row.during)) {
            if (step == 'm') {
                ASSERT_TRUE(moveSomething(*state.game()));
                ++moves;
                EXPECT_TRUE(watch.warming()) << "a move lets the warm-up run on";
            } else {
                state.assistant().hintCommand();
                EXPECT_TRUE(watch.runner.isSearching());
                // Checked straight after asking, before any later step: in "hm" the question does
                // take the warm-up's answer at this point, although the move then cancels it.
                EXPECT_EQ(SolverRunnerWatch::questionTakesWarmUp(watch.runner),
                          row.takesTheWarmUpsAnswer);
            }
        }
        // The order of the waits follows the work: the warm-up ends first, and in "mh" the
        // question's own search runs only after that. The extra turn of the loop then lets an
        // answer still on its way arrive.
        ASSERT_TRUE(turnEventLoopUntil([&] { return !watch.warming(); }, solverWaitMs));
        ASSERT_TRUE(turnEventLoopUntil([&] { return !watch.runner.isSearching(); }, solverWaitMs));
        testing::turnEventLoop();
        // A hint survives only when no move follows it: "h" and "mh" give one, while "mhm" and
        // "hm" give none and have to ask again below.
        const bool asked = std::string_view(row.during).back() == 'h';
        ASSERT_EQ(hints.heard.size(), asked ? 1u : 0u);
        if (!asked) {
            // The tables the warm-up filled serve the next question.
            state.assistant().hintCommand();
            ASSERT_TRUE(turnEventLoopUntil([&] { return !hints.heard.empty(); }, solverWaitMs));
        }
        EXPECT_TRUE(hintIsLegal(*state.grid(), hints.heard.back()));
        EXPECT_EQ(state.grid()->moveCt(), moves) << "neither the warm-up nor a hint moves anything";
    }
}

TEST_F(Controller, FollowingHintsSolvesTheBoardAndAHintMovesNothing) {
    state.selectLevel("Level 7 (4×4)");
    state.selectDifficulty("Hard");
    waitForLoad();
    Hints hints(state);
    int presses = 0;
    while (!state.grid()->isSolved()) {
        // Hints that led round in a circle would never solve the board, so the number of presses
        // is limited.
        ASSERT_LT(presses, 200);
        // Noted before the command, so that the wait ends on a new hint and not on one from an
        // earlier round.
        const std::size_t before = hints.heard.size();
        const int moves = state.grid()->moveCt();
        state.assistant().hintCommand();
        ASSERT_TRUE(turnEventLoopUntil([&] { return hints.heard.size() > before; }, 30000));
        EXPECT_EQ(state.grid()->moveCt(), moves) << "a hint makes no move";
        const auto [cell, direction] = hints.heard.back();
        Piece* piece = state.grid()->pieceAt(cell.x, cell.y);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(state.grid()->DirectionPieceCanCascade(*piece), direction);
        // Pressing the hinted cell plays the hint, so the next round asks about the position that
        // it led to.
        ASSERT_TRUE(state.game()->pressCell(cell));
        ++presses;
    }
    EXPECT_FALSE(state.assistant().canHint()) << "a solved board has no hint";
    const std::size_t before = hints.heard.size();
    state.assistant().hintCommand();
    testing::turnEventLoop();
    EXPECT_EQ(hints.heard.size(), before);
}

TEST_F(Controller, AHintForAPositionThatChangedIsDroppedAndANewGameCancelsTheSearch) {
    state.selectLevel("Level 12 (5×5)");
    state.selectDifficulty("Hard");
    waitForLoad();
    Hints hints(state);
    const WarmUpWatch watch(state);
    // The move follows with no turn of the event loop in between, so the answer cannot have been
    // delivered before the position changes.
    state.assistant().hintCommand();
    ASSERT_TRUE(state.game()->shift(Direction::Left) || state.game()->shift(Direction::Right));
    // The move cancels the question, not the warm-up for the position before it, whose answer
    // comes too.
    ASSERT_TRUE(turnEventLoopUntil([&] { return !state.assistant().isBusy() && !watch.warming(); },
                                   solverWaitMs));
    testing::turnEventLoop();
    EXPECT_TRUE(hints.heard.empty()) << "the answer would speak of the position before the move";

    // Here a new game follows the question at once, and the turns spent loading its pictures give
    // a late answer the chance to show itself.
    state.assistant().hintCommand();
    state.selectLevel("Intro A (2×3)");
    waitForLoad();
    testing::turnEventLoop();
    EXPECT_TRUE(hints.heard.empty());
}

TEST_F(Controller, SolvePlaysCountedMovesToTheEndAndAPlayersMoveStopsIt) {
    state.selectLevel("Intro B (3×4)");
    state.selectDifficulty("Easy");
    waitForLoad();
    // Solve first needs the solver's answer, so the tests wait for isSolving() and then for two
    // moves, which puts the interruption in the middle of the solution.
    state.assistant().solveCommand();
    ASSERT_TRUE(turnEventLoopUntil([&] { return state.assistant().isSolving(); }, 30000));
    ASSERT_TRUE(turnEventLoopUntil([&] { return state.grid()->moveCt() >= 2; }));
    // The player's own move stops it where it is.
    const bool moved = state.game()->shift(Direction::Left) ||
                       state.game()->shift(Direction::Right) ||
                       state.game()->shift(Direction::Up) || state.game()->shift(Direction::Down);
    ASSERT_TRUE(moved);
    // Checked without turning the event loop, so the player's move itself must stop Solve. The
    // turn that follows would let a step still waiting show up in the move count.
    EXPECT_FALSE(state.assistant().isSolving());
    const int stoppedAt = state.grid()->moveCt();
    testing::turnEventLoop();
    EXPECT_EQ(state.grid()->moveCt(), stoppedAt);

    // The second run starts from the position the player left, so it needs a solution for that one
    // and not the rest of the first.
    state.assistant().solveCommand();
    ASSERT_TRUE(turnEventLoopUntil([&] { return state.grid()->isSolved(); }, 60000));
    EXPECT_GT(state.grid()->moveCt(), stoppedAt) << "every move of Solve counts";
    ASSERT_TRUE(turnEventLoopUntil([&] { return !state.assistant().isSolving(); }));
    // Solve's moves and the player's share one history: everything counted can be undone.
    EXPECT_EQ(static_cast<std::size_t>(state.grid()->moveCt()), state.game()->movesToUndo());
}

} // namespace
} // namespace vardello
