// The game in play: every kind of move taken back and made again, history rules, listeners.
#include "../support/boardtext.h"
#include "model/catalogue.h"
#include "model/game.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vardello {
namespace {

using testing::boardText;

// Everything a move changes, to compare positions whole.
struct Snapshot {
    std::string keys;
    // Corners follow the order of pieces(), so two tiles of one key that have changed places give
    // different snapshots although the key text reads the same. Two snapshots compare meaningfully
    // only while the grid lists its pieces in the same order.
    std::vector<Point> topLefts;
    Point blank;
    int moveCt;
    bool solved;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshot(const Grid& grid) {
    Snapshot shot{boardText(grid), {}, grid.blankCell(), grid.moveCt(), grid.isSolved()};
    for (const auto& piece : grid.pieces()) {
        shot.topLefts.push_back(piece->topLeft());
    }
    return shot;
}

// Lets a failed comparison print the board. Corners and the blank's cell are left out, so two
// snapshots can print alike and still be unequal.
std::ostream& operator<<(std::ostream& out, const Snapshot& shot) {
    return out << shot.keys << " (moves " << shot.moveCt << (shot.solved ? ", solved)" : ")");
}

// Counts cover one deliver() call, which starts them again from zero.
struct Heard {
    int solved = 0;
    int grid = 0;
};

// A game on a board, with counters on both notifications and a log of the moves it tells.
struct Played {
    // The listeners hold this, so a Played has to stay where it was constructed.
    explicit Played(std::shared_ptr<Grid> grid) : game(std::move(grid)) {
        solvedSubscription = game.grid()->solvedChangeStream().listen([this] { ++heard.solved; });
        gridSubscription = game.grid()->gridChangeStream().listen([this] { ++heard.grid; });
        moveSubscription = game.listen([this](const Game::Move& move) { told.push_back(move); });
    }
    // Grid notifications wait until they are delivered, while moves reach told as soon as they are
    // made. Resetting first makes the result the count of what was pending at this call.
    Heard deliver() {
        heard = {};
        game.deliverNotifications();
        return heard;
    }
    Game game;
    Heard heard;
    std::vector<Game::Move> told;
    // Declared after the game, the counters and the log, the subscriptions are destroyed before
    // what their listeners write to.
    Notifier::Subscription solvedSubscription;
    Notifier::Subscription gridSubscription;
    Game::MoveSubscription moveSubscription;
};

TEST(Game, EveryKindOfMoveIsTakenBackWholeAndMadeAgain) {
    struct Row {
        const char* name;
        int colCt;
        int rowCt;
        const char* layout;
        // Frees a cell beside the merged tile: pressing (3, 1) drops tile 8 into the corner and
        // leaves the blank at (3, 1), right of the tile covering 6 and 7.
        std::vector<Point> setUp; // presses before the move under test
        bool arrow;               // the move under test: an arrow key, or a press
        Point press;
        Direction arrowDirection;
        // Pieces the move shifts, with a merged tile counting once. Pressing (0, 1) with the blank
        // at (2, 1) moves tiles 4 and 5, so 2.
        std::size_t pieces;
    };
    const Row rows[] = {
        {"unit tile", 3, 2, "1 2 3 4 5 (x 6)", {}, false, {1, 1}, {}, 1},
        {"line of two", 3, 2, "1 2 3 4 5 (x 6)", {}, false, {0, 1}, {}, 2},
        {"merged tile", 4, 3, "1 2 3 4 5 (h 6 7) 8 9 10 11 (x 12)", {{3, 1}}, false, {1, 1}, {}, 1},
        {"line through a merged tile",
         4,
         3,
         "1 2 3 4 5 (h 6 7) 8 9 10 11 (x 12)",
         {{3, 1}},
         false,
         {0, 1},
         {},
         2},
        {"vertical line", 3, 3, "1 2 3 4 5 6 7 8 (x 9)", {}, false, {2, 0}, {}, 2},
        {"arrow key", 3, 2, "1 2 3 4 5 (x 6)", {}, true, {}, Direction::Down, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Played played(Grid::Parse(row.colCt, row.rowCt, row.layout));
        Game& game = played.game;
        for (Point press : row.setUp) {
            ASSERT_TRUE(game.pressCell(press));
        }
        // Flushes what the set-up presses queued, which would otherwise be counted with the move
        // under test. The log is filled without delivery, so it is cleared separately below.
        played.deliver();
        const Snapshot before = snapshot(*game.grid());
        played.told.clear();

        ASSERT_TRUE(row.arrow ? game.shift(row.arrowDirection) : game.pressCell(row.press));
        const Snapshot after = snapshot(*game.grid());
        ASSERT_NE(after, before);
        const Heard moveHeard = played.deliver();
        // One notification per moved piece is expected on both streams, not one per move: the line
        // of two gives 2 even though the board stops being solved only once.
        EXPECT_EQ(moveHeard.solved, static_cast<int>(row.pieces));
        EXPECT_EQ(moveHeard.grid, static_cast<int>(row.pieces));

        ASSERT_TRUE(game.undo());
        EXPECT_EQ(snapshot(*game.grid()), before);
        testing::expectInvariants(*game.grid());
        const Heard undoHeard = played.deliver();
        EXPECT_EQ(undoHeard.solved, moveHeard.solved);
        EXPECT_EQ(undoHeard.grid, moveHeard.grid);

        ASSERT_TRUE(game.redo());
        EXPECT_EQ(snapshot(*game.grid()), after);
        const Heard redoHeard = played.deliver();
        EXPECT_EQ(redoHeard.grid, moveHeard.grid);

        // The board is told the same pieces each time, back the other way when undone.
        ASSERT_EQ(played.told.size(), 3u);
        const Game::Move& move = played.told[0];
        const Game::Move& back = played.told[1];
        EXPECT_EQ(move.pieces.size(), row.pieces);
        // The order reverses because a line moves from the end next to the blank. When 4 and 5 go
        // right, 5 has to make room first; on the way back the blank is on the other side and 4
        // goes first. Comparing pointers checks for the same pieces, not just equal keys.
        EXPECT_EQ(back.pieces, std::vector<Piece*>(move.pieces.rbegin(), move.pieces.rend()));
        EXPECT_EQ(back.direction, (Direction{-move.direction.dx, -move.direction.dy}));
        EXPECT_EQ(played.told[2].pieces, move.pieces);
        EXPECT_EQ(played.told[2].direction, move.direction);
    }
}

TEST(Game, ShiftArrowMakesTheLongestLineMoveThatWayAsOneMoveUndoneWhole) {
    struct Row {
        const char* name;
        int colCt;
        int rowCt;
        const char* layout;
        Direction direction;
        const char* after; // empty: nothing moves, as with the arrow alone
        std::size_t pieces;
    };
    const Row rows[] = {
        {"a row of unit tiles", 4, 2, "1 2 3 4 5 6 7 (x 8)", Direction::Right, "1 2 3 4 / _ 5 6 7",
         3},
        {"a column of one", 4, 2, "1 2 3 4 5 6 7 (x 8)", Direction::Down, "1 2 3 _ / 5 6 7 4", 1},
        {"nothing beyond the board's edge", 4, 2, "1 2 3 4 5 6 7 (x 8)", Direction::Left, "", 0},
        {"a merged tile along the row", 4, 2, "1 2 3 4 (h 5 6) 7 (x 8)", Direction::Right,
         "1 2 3 4 / _ 5 6 7", 2},
        {"a merged tile along the column", 2, 4, "(v 1 3) 2 4 5 6 (x 7) 8", Direction::Down,
         "_ 2 / 1 4 / 3 6 / 5 8", 2},
        {"a merged tile across the row stops it", 4, 2, "1 (v 2 6) 3 4 5 7 (x 8)", Direction::Right,
         "1 2 3 4 / 5 6 _ 7", 1},
        {"a merged tile across the column stops it", 4, 3, "1 2 (h 3 4) 5 6 7 8 9 10 11 (x 12)",
         Direction::Down, "1 2 3 4 / 5 6 7 _ / 9 10 11 8", 1},
        {"a merged tile across, next to the blank", 3, 2, "1 (v 2 5) 3 4 (x 6)", Direction::Right,
         "", 0},
        {"a fixed tile stops the line", 4, 2, "1 2 3 4 5 (f 6) 7 (x 8)", Direction::Right,
         "1 2 3 4 / 5 6 _ 7", 1},
        {"a fixed tile next to the blank", 4, 2, "1 2 3 4 5 6 (f 7) (x 8)", Direction::Right, "",
         0},
        {"look-alike tiles move as pieces", 3, 2, "1 2 2 2 2 (x 3)", Direction::Right,
         "1 2 2 / _ 2 2", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Played played(Grid::Parse(row.colCt, row.rowCt, row.layout));
        Game& game = played.game;
        const Snapshot before = snapshot(*game.grid());
        // Tried on a copy, and before the line move, so the grid under test keeps its position,
        // count and history. A null result means the arrow moves nothing.
        const bool arrowMoves = Grid::copy(*game.grid())->ShiftDirection(row.direction) != nullptr;

        const bool moved = game.shiftLine(row.direction);
        EXPECT_EQ(moved, arrowMoves) << "a line move exactly where the arrow alone moves";
        // Refused rows end here: the position must be untouched and no history entry may have been
        // made.
        if (std::string(row.after).empty()) {
            EXPECT_FALSE(moved);
            EXPECT_EQ(snapshot(*game.grid()), before);
            EXPECT_FALSE(game.canUndo());
            continue;
        }
        ASSERT_TRUE(moved);
        EXPECT_EQ(boardText(*game.grid()), row.after);
        EXPECT_EQ(game.grid()->moveCt(), 1) << "one move however long the line";
        ASSERT_EQ(played.told.size(), 1u);
        EXPECT_EQ(played.told[0].pieces.size(), row.pieces);
        EXPECT_EQ(played.told[0].direction, row.direction);
        testing::expectInvariants(*game.grid());

        ASSERT_TRUE(game.undo());
        // The look-alike row needs the whole snapshot: its key text could match with the tiles of
        // key 2 in each other's places, but their corners could not.
        EXPECT_EQ(snapshot(*game.grid()), before);
    }
}

TEST(Game, UndoingTheSolvingMoveUnsolvesAndRedoingItSolvesAgain) {
    auto grid = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
    // Moved before the game exists, so this step is not in the history. Resetting the count then
    // lets the test's own move read as 1 and its undo as 0.
    grid->ShiftDirection(Direction::Right); // 5 leaves its cell
    grid->restoreMoveCt(0);
    Game game(grid);
    ASSERT_FALSE(grid->isSolved());
    // Tile 5 goes from (2, 1) back to its home at (1, 1). The game plays on the same grid object,
    // so the local pointer sees the change.
    ASSERT_TRUE(game.shift(Direction::Left));
    EXPECT_TRUE(grid->isSolved());
    EXPECT_EQ(grid->moveCt(), 1);
    ASSERT_TRUE(game.undo());
    EXPECT_FALSE(grid->isSolved());
    EXPECT_EQ(grid->moveCt(), 0);
    ASSERT_TRUE(game.redo());
    EXPECT_TRUE(grid->isSolved());
    EXPECT_EQ(grid->moveCt(), 1);
}

TEST(Game, HistoryRules) {
    Game game(Grid::Parse(3, 2, "1 2 3 4 5 (x 6)"));
    EXPECT_FALSE(game.canUndo());
    EXPECT_FALSE(game.undo()) << "nothing to undo does nothing";
    EXPECT_FALSE(game.redo());
    // With the blank at (2, 1), cell (0, 0) shares neither its row nor its column. Left fails too,
    // as no tile stands to the right of the blank.
    EXPECT_FALSE(game.pressCell({0, 0})) << "a press that moves nothing is no move";
    EXPECT_FALSE(game.shift(Direction::Left));
    EXPECT_FALSE(game.canUndo());

    ASSERT_TRUE(game.pressCell({1, 1}));
    ASSERT_TRUE(game.pressCell({1, 0}));
    ASSERT_TRUE(game.undo());
    EXPECT_TRUE(game.canUndo());
    EXPECT_TRUE(game.canRedo());
    // After the undo the blank is at (1, 1) with tile 5 on its right, so this brings 5 home. The
    // board is solved again, yet the count is 2: moving a tile back by play is a new move, not an
    // undo.
    ASSERT_TRUE(game.shift(Direction::Left)); // a new move drops what was taken back
    EXPECT_FALSE(game.canRedo());
    EXPECT_FALSE(game.redo());
    EXPECT_EQ(game.grid()->moveCt(), 2);
    ASSERT_TRUE(game.undo());
    ASSERT_TRUE(game.undo());
    EXPECT_FALSE(game.canUndo());
    EXPECT_EQ(game.grid()->moveCt(), 0);
    EXPECT_TRUE(game.grid()->isSolved());
}

TEST(Game, ARandomWalkUndoneReturnsToItsStartAndRedoneToItsEnd) {
    const Wireframes wireframes = makeWireframes();
    // The fixed seed makes each run repeat the same walk. The generator is shared by the levels,
    // so changing their order or the step count changes the later walks.
    std::mt19937_64 random(20261216);
    for (const char* level : {"Level 12 (5×5)", "Level 10 (5×5)", "Intro C (3×4)"}) {
        SCOPED_TRACE(level);
        const auto& designs = wireframes.at(level);
        Game game(scrambledGrid(designs.front().second, 200, random));
        const Grid& grid = *game.grid();
        const Snapshot start = snapshot(grid);
        int made = 0;
        for (int step = 0; step < 400; ++step) {
            // One number decides the whole step: its remainder by 3 picks arrow or press, and
            // dividing by 3 and then 15 gives fresh digits for the rest. For 100 the remainder is
            // 1, a press; 33 % 5 gives x = 3 and 6 % 5 gives y = 1. The last remainder keeps the
            // cell on smaller boards: with 3 columns, x = 3 becomes 0.
            const auto r = random();
            const bool moved =
                r % 3 == 0 ? game.shift(std::array{Direction::Left, Direction::Right, Direction::Up,
                                                   Direction::Down}[(r / 3) % 4])
                           : game.pressCell({static_cast<int>((r / 3) % 5) % grid.colCt(),
                                             static_cast<int>((r / 15) % 5) % grid.rowCt()});
            // Presses and arrows that move nothing are expected in a random walk and must not be
            // counted.
            made += moved ? 1 : 0;
        }
        // Guards against a walk so often refused that undoing it would prove little.
        ASSERT_GT(made, 100);
        EXPECT_EQ(grid.moveCt(), made);
        const Snapshot end = snapshot(grid);
        for (int undone = 1; undone <= made; ++undone) {
            ASSERT_TRUE(game.undo());
            ASSERT_EQ(grid.moveCt(), made - undone) << "the count is the moves made less undone";
        }
        // The history is empty after exactly the moves made here; the scrambling that came before
        // cannot be undone.
        EXPECT_FALSE(game.undo());
        EXPECT_EQ(snapshot(grid), start);
        testing::expectInvariants(grid);
        // The loop needs no body, as redo() returns false once nothing is left to make again. The
        // end snapshot includes the move count, so a lost step would show.
        while (game.redo()) {
        }
        EXPECT_EQ(snapshot(grid), end);
        testing::expectInvariants(grid);
    }
}

TEST(Game, AListenerMayCancelAnotherWhileTold) {
    Game game(Grid::Parse(3, 2, "1 2 3 4 5 (x 6)"));
    int first = 0;
    int second = 0;
    // Declared before the first listener so that its lambda can refer to it, and filled in only
    // once the second listener is added.
    Game::MoveSubscription later;
    auto earlier = game.listen([&](const Game::Move&) {
        ++first;
        later.cancel();
    });
    later = game.listen([&](const Game::Move&) { ++second; });
    ASSERT_TRUE(game.pressCell({1, 1}));
    EXPECT_EQ(first, 1);
    // Both were subscribed when the move was made, but the earlier one is told first and its
    // cancellation takes effect within the same round.
    EXPECT_EQ(second, 0);
}

} // namespace
} // namespace vardello
