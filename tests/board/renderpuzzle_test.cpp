// The board rendered into images, and what presses, arrow keys and solved changes do to it.
#include "board/renderpuzzle.h"

#include "board/animatedpuzzle.h"
#include "boardfixtures.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>
#include <string>
#include <vector>

namespace vardello::test {
namespace {

using Status = AnimationDriver::Status;

// The centre of a cell of a board that fills its box, with cell size c.
QPointF centreOf(Point cell, double c) {
    return {(cell.x + 0.5) * c, (cell.y + 0.5) * c};
}

// Where the middle of a piece's arrow lands, for a 1x1 piece, with cell size c.
QPointF arrowMiddle(Point cell, Direction direction, double c) {
    const double reach = 0.36; // between the tip (0.4375) and the base (0.3125)
    return centreOf(cell, c) + QPointF(direction.dx * reach * c, direction.dy * reach * c);
}

class RenderPuzzleTest : public BoardTest {
protected:
    std::unique_ptr<RenderPuzzle> makeBoard(std::shared_ptr<Grid> grid, QSize size) {
        auto board =
            std::make_unique<RenderPuzzle>(std::make_shared<Game>(std::move(grid)), images);
        board->resize(size);
        return board;
    }
    static QImage render(const RenderPuzzle& board) {
        return renderWith(board.size(),
                          [&](QPainter& painter, QSizeF size) { board.paintBoard(painter, size); });
    }
    // A press as the platform delivers it, and what it wrote to the debug output.
    static std::string press(RenderPuzzle& board, QPointF position,
                             Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent event(QEvent::MouseButtonPress, position, board.mapToGlobal(position), button,
                          button, Qt::NoModifier);
        ::testing::internal::CaptureStdout();
        QCoreApplication::sendEvent(&board, &event);
        return ::testing::internal::GetCapturedStdout();
    }

    SharedImageMap images = solidImages();
};

TEST_F(RenderPuzzleTest, ABoardInATallerBoxLeavesTheBandsUndrawn) {
    auto board = makeBoard(parse(3, 2, "1 2 3 4 5 (x 6)"), QSize(300, 300));
    const QImage image = render(*board);
    for (int x : {0, 150, 299}) {
        EXPECT_TRUE(near(pixelAt(image, x, 49), untouched)) << "band above, x " << x;
        EXPECT_TRUE(near(pixelAt(image, x, 250), untouched)) << "band below, x " << x;
    }
    // The board starts 50 pixels down: tile 1 fills the top-left cell.
    EXPECT_TRUE(near(pixelAt(image, 50, 100), keyColour(1)));
    EXPECT_TRUE(near(pixelAt(image, 150, 200), keyColour(5)));
}

TEST_F(RenderPuzzleTest, BevelSidesDarkenThePictureByTheirOpacity) {
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    auto board = makeBoard(grid, QSize(300, 200));
    board->ShiftDirection(Direction::Right); // unsolved, so no final tile in the way
    board->moveDriver().setElapsed(100);
    const QImage image = render(*board);
    // Tile 1 at the top-left cell, c = 100: the bevel is 5 pixels wide.
    const struct {
        const char* side;
        QPointF at;
        int alpha;
    } cases[] = {
        {"top", {50, 2}, 89},     {"left", {2, 50}, 38},   {"bottom", {50, 97}, 217},
        {"right", {97, 50}, 166}, {"inside", {50, 50}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_TRUE(near(pixelAt(image, c.at.x(), c.at.y()), darkened(keyColour(1), c.alpha)));
    }
}

TEST_F(RenderPuzzleTest, ArrowsShowWhichPiecesMoveAndHow) {
    const QColor black(Qt::black);
    const QColor green = QColor::fromRgb(0x4C, 0xAF, 0x50);
    // Tile 1 pushed out of the top-left corner: the blank is there now; c = 100. A fresh board
    // is solved and shows no arrows.
    auto board = makeBoard(parse(4, 2, "1 (x 9) 2 3 4 5 6 7"), QSize(400, 200));
    board->ShiftDirection(Direction::Right);
    board->moveDriver().setElapsed(100);
    const QImage image = render(*board);
    const struct {
        const char* name;
        Point cell;
        Direction side;
        QColor colour;
    } cases[] = {
        {"next to the blank slides by itself", {1, 0}, Direction::Left, black},
        {"below the blank slides up", {0, 1}, Direction::Up, black},
        {"behind a tile moves with the line", {2, 0}, Direction::Left, green},
        {"end of the row moves with the line", {3, 0}, Direction::Left, green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF at = arrowMiddle(c.cell, c.side, 100);
        EXPECT_TRUE(near(pixelAt(image, at.x(), at.y()), c.colour));
    }
    // Tile 5 is in neither the blank's row nor its column: no arrow on any side.
    for (Direction side : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
        SCOPED_TRACE(directionName(side));
        const QPointF at = arrowMiddle({1, 1}, side, 100);
        EXPECT_TRUE(near(pixelAt(image, at.x(), at.y()), keyColour(5)));
    }
}

TEST_F(RenderPuzzleTest, MergedTilesShowTheirPicturesInOrderInsideOneBevelWithTheArrowAtTheFarEnd) {
    // A 3-wide tile pushed left, away from its home, and a 3-high tile pushed up; c = 100.
    const struct {
        const char* name;
        int colCt;
        int rowCt;
        const char* layout;
        Direction push;
        std::vector<Point> cells; // the merged tile's cells after the push, in key order
    } cases[] = {
        {"horizontal", 4, 2, "(x 9) (h 6 7 8) 1 2 3 4", Direction::Left, {{0, 0}, {1, 0}, {2, 0}}},
        {"vertical", 2, 4, "(x 9) 1 (v 6 7 8) 2 3 4", Direction::Up, {{0, 0}, {0, 1}, {0, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = makeBoard(parse(c.colCt, c.rowCt, c.layout), QSize(c.colCt, c.rowCt) * 100);
        board->ShiftDirection(c.push);
        board->moveDriver().setElapsed(100);
        const Direction move{-c.push.dx, -c.push.dy}; // back toward the blank
        const QImage image = render(*board);
        for (std::size_t k = 0; k < c.cells.size(); ++k) {
            const QPointF centre = centreOf(c.cells[k], 100);
            EXPECT_TRUE(near(pixelAt(image, centre.x(), centre.y()), keyColour(6 + int(k))));
        }
        // Between the first two cells the pictures meet with no bevel of their own.
        const QPointF seam = (centreOf(c.cells[0], 100) + centreOf(c.cells[1], 100)) / 2;
        const QPointF beforeSeam = seam - QPointF(move.dx, move.dy) * 2;
        EXPECT_TRUE(near(pixelAt(image, beforeSeam.x(), beforeSeam.y()), keyColour(6)));
        // One black arrow, at the end facing the blank.
        const QPointF tip = arrowMiddle(c.cells.back(), move, 100);
        EXPECT_TRUE(near(pixelAt(image, tip.x(), tip.y()), Qt::black));
        const QPointF otherEnd = arrowMiddle(c.cells.front(), c.push, 100);
        EXPECT_TRUE(near(pixelAt(image, otherEnd.x(), otherEnd.y()), keyColour(6)));
    }
}

TEST_F(RenderPuzzleTest, AFixedTileShowsItsMarkerAndNeverAnArrow) {
    // The fixed tile 4 at (0, 1); c = 100.
    auto grid = parse(3, 2, "1 2 3 (f 4) 5 (x 6)");
    auto board = makeBoard(grid, QSize(300, 200));
    for (bool solved : {true, false}) {
        SCOPED_TRACE(solved ? "solved" : "unsolved, next to the blank");
        if (!solved) {
            board->ShiftDirection(Direction::Right); // the blank comes to (1, 1)
            board->moveDriver().setElapsed(100);
            grid->notifications().drain();
        }
        ASSERT_EQ(grid->isSolved(), solved);
        const QImage image = render(*board);
        const QPointF centre = centreOf({0, 1}, 100);
        EXPECT_TRUE(near(pixelAt(image, centre.x(), centre.y()), darkened(keyColour(4), 64)));
        // The ring, radius 12.5 and 3 pixels wide, in opaque black.
        EXPECT_TRUE(near(pixelAt(image, centre.x() + 12.5, centre.y()), Qt::black, 40));
        EXPECT_TRUE(near(pixelAt(image, centre.x() + 20, centre.y()), keyColour(4)));
        const QPointF right = arrowMiddle({0, 1}, Direction::Right, 100);
        EXPECT_TRUE(near(pixelAt(image, right.x(), right.y()), keyColour(4)));
    }
}

TEST_F(RenderPuzzleTest, ASolvedBoardShowsNoArrowsAndTheFinalTileAtItsScale) {
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    auto board = makeBoard(grid, QSize(300, 200));
    EXPECT_EQ(board->finalPieceDriver().status(), Status::Finished)
        << "a board created solved shows the final tile at once";
    EXPECT_EQ(board->finalTileScale(), 1.0);
    QImage image = render(*board);
    EXPECT_TRUE(near(pixelAt(image, 250, 150), keyColour(6)));
    EXPECT_TRUE(near(pixelAt(image, 250, 197), darkened(keyColour(6), 217))) << "full bevel";
    const QPointF arrow = arrowMiddle({1, 1}, Direction::Right, 100);
    EXPECT_TRUE(near(pixelAt(image, arrow.x(), arrow.y()), keyColour(5))) << "no arrow";

    // Away and back: the bounce starts over and the tile grows out of the cell's centre.
    board->ShiftDirection(Direction::Right);
    board->ShiftDirection(Direction::Left);
    grid->notifications().drain();
    ASSERT_TRUE(grid->isSolved());
    board->moveDriver().setElapsed(100);
    board->finalPieceDriver().setElapsed(150);
    const double half = 50 * board->finalTileScale();
    ASSERT_GT(half, 10);
    ASSERT_LT(half, 40);
    image = render(*board);
    EXPECT_TRUE(near(pixelAt(image, 250, 150), keyColour(6)));
    EXPECT_TRUE(near(pixelAt(image, 250 - half + 3, 150), keyColour(6)));
    EXPECT_TRUE(near(pixelAt(image, 250 - half - 2, 150), Qt::black));
    EXPECT_TRUE(near(pixelAt(image, 250, 150 - half - 2), Qt::black));
}

TEST_F(RenderPuzzleTest, TheFinalTileBouncesAfterTheSolvingMove) {
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    auto board = makeBoard(grid, QSize(300, 200));
    board->ShiftDirection(Direction::Right);
    grid->notifications().drain();
    EXPECT_EQ(board->finalPieceDriver().status(), Status::AtRest);
    EXPECT_EQ(board->finalTileScale(), 0.0);

    board->ShiftDirection(Direction::Left);
    EXPECT_EQ(board->finalTileScale(), 0.0) << "nothing changes before the queue is delivered";
    grid->notifications().drain();
    const struct {
        int ms;
        double scale;
    } cases[] = {{0, 0.0},      {291, 1.0},      {436, 0.75}, {582, 1.0},
                 {655, 0.9375}, {764, 0.984375}, {800, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        board->finalPieceDriver().setElapsed(c.ms);
        EXPECT_NEAR(board->finalTileScale(), c.scale, 2e-3);
    }
    EXPECT_EQ(board->finalPieceDriver().status(), Status::Finished);
}

TEST_F(RenderPuzzleTest, ALineMoveThatSolvesBouncesOnceFromZero) {
    // Tiles 4 and 5 moved right: a press on the blank's row end brings both back in one move.
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    auto board = makeBoard(grid, QSize(300, 200));
    board->ShiftDirection(Direction::Right);
    board->ShiftDirection(Direction::Right);
    grid->notifications().drain();
    ASSERT_FALSE(grid->isSolved());

    press(*board, centreOf({2, 1}, 100));
    ASSERT_TRUE(grid->isSolved());
    int resets = 0;
    QObject::connect(&board->finalPieceDriver(), &AnimationDriver::valueChanged, [&] {
        resets += board->finalPieceDriver().status() == Status::AtRest ? 1 : 0;
    });
    EXPECT_EQ(grid->notifications().drain(), 2u) << "one delivery per piece moved";
    EXPECT_EQ(resets, 2) << "restarted once per piece";
    EXPECT_EQ(board->finalPieceDriver().status(), Status::Running);
    EXPECT_EQ(board->finalTileScale(), 0.0);
}

TEST_F(RenderPuzzleTest, AMovingPieceGlidesFromItsOldCell) {
    auto board = makeBoard(parse(3, 2, "1 2 3 4 5 (x 6)"), QSize(300, 200));
    board->ShiftDirection(Direction::Right); // tile 5 from (1, 1) to (2, 1)
    ASSERT_EQ(board->moveDriver().status(), Status::Running);
    const struct {
        const char* name;
        int ms;
        QColor oldCell;
        QColor newCell;
    } cases[] = {
        {"at t = 0 it stands where it was", 0, keyColour(5), Qt::black},
        {"finished, it is in its cell", 100, Qt::black, keyColour(5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board->moveDriver().setElapsed(c.ms);
        const QImage image = render(*board);
        EXPECT_TRUE(near(pixelAt(image, 150, 150), c.oldCell));
        EXPECT_TRUE(near(pixelAt(image, 250, 150), c.newCell));
    }
    // Halfway through the run the piece has covered t of the way.
    board->ShiftDirection(Direction::Left);
    board->moveDriver().setElapsed(50);
    const double t = board->moveProgress();
    ASSERT_GT(t, 0.5);
    ASSERT_LT(t, 1.0);
    const double left = 200 - t * 100; // tile 5 travels left from x = 200 to x = 100
    const QImage image = render(*board);
    EXPECT_TRUE(near(pixelAt(image, left - 3, 150), Qt::black));
    EXPECT_TRUE(near(pixelAt(image, left + 50, 150), keyColour(5)));
}

TEST_F(RenderPuzzleTest, APressSlidesTheLineTowardTheBlank) {
    // Blank at the right end of the bottom row; a press at its left end moves three tiles.
    auto grid = parse(4, 2, "1 2 3 4 5 6 7 (x 8)");
    auto board = makeBoard(grid, QSize(400, 200));
    Piece* five = grid->pieceAt(0, 1);
    Piece* six = grid->pieceAt(1, 1);
    Piece* seven = grid->pieceAt(2, 1);

    const std::string log = press(*board, {30, 170});
    EXPECT_EQ(log.substr(log.find('\n') + 1), "(0, 1)\n");
    EXPECT_EQ(grid->moveCt(), 1);
    EXPECT_EQ(grid->blankCell(), (Point{0, 1}));
    EXPECT_EQ(board->lastMovedPieces(), (std::vector<Piece*>{seven, six, five}));
    EXPECT_EQ(board->lastMoveDirection(), Direction::Right);
    EXPECT_EQ(board->moveDriver().status(), Status::Running);
    EXPECT_EQ(board->moveProgress(), 0.0);
}

TEST_F(RenderPuzzleTest, PressesThatMoveNothingStillNameTheirCell) {
    // Blank at (2, 1); tile 5 is fixed.
    auto grid = parse(3, 2, "1 2 3 4 (f 5) (x 6)");
    auto board = makeBoard(grid, QSize(300, 200));
    const struct {
        const char* name;
        QPointF at;
        const char* cell;
    } cases[] = {
        {"the blank", {250, 150}, "(2, 1)\n"},
        {"a fixed tile", {150, 150}, "(1, 1)\n"},
        {"a line blocked by a fixed tile", {50, 150}, "(0, 1)\n"},
        {"outside the blank's row and column", {50, 50}, "(0, 0)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string log = press(*board, c.at);
        EXPECT_EQ(log.substr(log.find('\n') + 1), c.cell);
        EXPECT_EQ(grid->moveCt(), 0);
        EXPECT_EQ(board->moveDriver().status(), Status::AtRest);
    }
}

TEST_F(RenderPuzzleTest, PressesBesideTheBoardOrWithOtherButtonsMoveNothing) {
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    auto board = makeBoard(grid, QSize(300, 300)); // bands 50 high above and below

    const std::string band = press(*board, {150, 20});
    EXPECT_EQ(std::count(band.begin(), band.end(), '\n'), 1) << band;
    EXPECT_EQ(band.find("(1,"), std::string::npos);

    EXPECT_EQ(press(*board, {150, 200}, Qt::RightButton), "");
    EXPECT_EQ(grid->moveCt(), 0);
    press(*board, {150, 200});
    EXPECT_EQ(grid->moveCt(), 1);
}

TEST_F(RenderPuzzleTest, APressDuringAMoveLandsThePreviousPiecesAtOnce) {
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    auto board = makeBoard(grid, QSize(300, 200));
    board->ShiftDirection(Direction::Right); // tile 5 glides toward (2, 1)
    board->moveDriver().setElapsed(20);
    EXPECT_TRUE(near(pixelAt(render(*board), 285, 150), Qt::black)) << "still on its way";

    press(*board, {150, 50}); // tile 2 down into the blank at (1, 1)
    EXPECT_EQ(grid->moveCt(), 2);
    EXPECT_EQ(board->moveProgress(), 0.0);
    const QImage image = render(*board);
    EXPECT_TRUE(near(pixelAt(image, 285, 150), keyColour(5))) << "tile 5 has landed";
    EXPECT_TRUE(near(pixelAt(image, 150, 50), keyColour(2))) << "tile 2 starts from its old cell";
    EXPECT_TRUE(near(pixelAt(image, 150, 150), Qt::black));
}

TEST_F(RenderPuzzleTest, ArrowKeysPushTheBlanksNeighbourIntoIt) {
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    AnimatedPuzzle puzzle(std::make_shared<Game>(grid), images);
    puzzle.resize(300, 200);
    puzzle.show();
    EXPECT_EQ(puzzle.renderPuzzle()->size(), QSize(300, 200));

    puzzle.ShiftDirection(Direction::Left); // nothing stands right of the blank
    EXPECT_EQ(grid->moveCt(), 0);
    EXPECT_EQ(puzzle.renderPuzzle()->moveDriver().status(), Status::AtRest);

    Piece* five = grid->pieceAt(1, 1);
    puzzle.ShiftDirection(Direction::Right);
    EXPECT_EQ(grid->moveCt(), 1);
    EXPECT_EQ(five->topLeft(), (Point{2, 1}));
    EXPECT_EQ(puzzle.renderPuzzle()->lastMovedPieces(), std::vector<Piece*>{five});
    EXPECT_EQ(puzzle.renderPuzzle()->moveDriver().status(), Status::Running);
}

TEST_F(RenderPuzzleTest, MovesTheGameMakesForOthersGlideLikeThePlayersOwn) {
    // Undo and redo come from the screen's commands, not from the board: the board animates
    // them all the same, back the way the pieces came.
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    auto game = std::make_shared<Game>(grid);
    RenderPuzzle board(game, images);
    board.resize(300, 200);
    press(board, centreOf({0, 1}, 100)); // tiles 5 and 4 slide right
    const std::vector<Piece*> moved = board.lastMovedPieces();
    ASSERT_EQ(moved.size(), 2u);
    board.moveDriver().setElapsed(100);

    ASSERT_TRUE(game->undo());
    EXPECT_EQ(board.lastMovedPieces(), std::vector<Piece*>(moved.rbegin(), moved.rend()));
    EXPECT_EQ(board.lastMoveDirection(), Direction::Left);
    EXPECT_EQ(board.moveDriver().status(), Status::Running);
    EXPECT_EQ(board.moveProgress(), 0.0);
    EXPECT_TRUE(near(pixelAt(render(board), 150, 150), keyColour(4)))
        << "tile 4 starts from where the move took it";
    EXPECT_TRUE(near(pixelAt(render(board), 50, 150), Qt::black));
    board.moveDriver().setElapsed(100);
    EXPECT_TRUE(near(pixelAt(render(board), 50, 150), keyColour(4))) << "and lands back home";
    EXPECT_TRUE(near(pixelAt(render(board), 150, 150), keyColour(5)));

    ASSERT_TRUE(game->redo());
    EXPECT_EQ(board.lastMovedPieces(), moved);
    EXPECT_EQ(board.lastMoveDirection(), Direction::Right);
}

TEST_F(RenderPuzzleTest, AHintStaysUntilTheNextMoveAndLeavesThePictureClear) {
    // Tile 5 moved right: the hint is to press tile 4 at (0, 1), which goes right. c = 100.
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    grid->ShiftDirection(Direction::Right);
    auto board = makeBoard(grid, QSize(300, 200));
    const QImage plain = render(*board);
    EXPECT_FALSE(board->pressHint()) << "no hint, no press";
    board->showHint({0, 1}, Direction::Right);
    ASSERT_TRUE(board->isShowingHint());
    board->hintDriver().setElapsed(int(RenderPuzzle::hintArrivalDuration.count()));
    ASSERT_EQ(board->hintDriver().status(), Status::Finished);
    const QImage image = render(*board);
    const QColor blue = QColor::fromRgba(0xFF2196F3);
    EXPECT_TRUE(near(pixelAt(image, 100, 150), blue, 40)) << "the arrow across the leading edge";
    EXPECT_TRUE(near(pixelAt(image, 94, 150), blue, 40)) << "its head, on the piece";
    EXPECT_TRUE(near(pixelAt(image, 106, 150), blue, 40)) << "its head, over the next cell";
    EXPECT_TRUE(near(pixelAt(image, 4, 150), Qt::white, 60)) << "the ring along the edge";
    EXPECT_TRUE(near(pixelAt(image, 50, 104), Qt::white, 60));
    for (int x = 26; x <= 74; x += 4) {
        for (int y = 126; y <= 174; y += 4) {
            ASSERT_EQ(pixelAt(image, x, y), pixelAt(plain, x, y))
                << "the middle of the picture stays clear, at " << x << ", " << y;
        }
    }
    EXPECT_TRUE(near(pixelAt(image, 250, 150), pixelAt(plain, 250, 150))) << "nothing else";
    if (const QByteArray folder = qgetenv("BOARD_SHOTS"); !folder.isEmpty()) {
        image.save(QString::fromLocal8Bit(folder) + "/hint-2x3.png");
    }
    EXPECT_TRUE(board->isShowingHint()) << "once it has arrived it stays";
    EXPECT_EQ(render(*board), image);

    ASSERT_TRUE(board->pressHint()); // Return: the press it shows
    EXPECT_FALSE(board->isShowingHint()) << "the move ends it";
    EXPECT_EQ(grid->moveCt(), 2);
    EXPECT_EQ(grid->blankCell(), (Point{0, 1}));

    board->showHint({0, 1}, Direction::Right);
    board->ShiftDirection(Direction::Left); // any move ends it
    EXPECT_FALSE(board->isShowingHint());
    EXPECT_EQ(grid->moveCt(), 3);
}

TEST_F(RenderPuzzleTest, AHintOnAMergedTileStandsOnTheEdgeItLeavesBy) {
    // c = 100. The arrow stands across the leading edge of the cell that faces the move.
    struct Row {
        const char* name;
        int colCt;
        int rowCt;
        const char* layout;
        Direction away; // the move that leaves the solved board, which shows no hint
        Point cell;
        QPoint arrow;
        std::vector<QPoint> clear; // the middle of each of the piece's pictures
    };
    const Row rows[] = {
        {"across, going right",
         3,
         1,
         "(x 3) (h 1 2)",
         Direction::Left,
         {0, 0},
         {200, 50},
         {{50, 50}, {150, 50}}},
        {"down, going up",
         1,
         3,
         "(v 1 2) (x 3)",
         Direction::Down,
         {0, 2},
         {50, 100},
         {{50, 150}, {50, 250}}},
    };
    const QColor blue = QColor::fromRgba(0xFF2196F3);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto grid = parse(row.colCt, row.rowCt, row.layout);
        ASSERT_NE(grid->ShiftDirection(row.away), nullptr);
        auto board = makeBoard(grid, QSize(100 * row.colCt, 100 * row.rowCt));
        const QImage plain = render(*board);
        board->showHint(row.cell, Direction{-row.away.dx, -row.away.dy});
        board->hintDriver().setElapsed(int(RenderPuzzle::hintArrivalDuration.count()));
        const QImage image = render(*board);
        EXPECT_TRUE(near(pixelAt(image, row.arrow.x(), row.arrow.y()), blue, 40));
        for (const QPoint at : row.clear) {
            EXPECT_EQ(pixelAt(image, at.x(), at.y()), pixelAt(plain, at.x(), at.y()));
        }
    }
}

TEST_F(RenderPuzzleTest, NotificationsAfterTheBoardIsGoneReachNothing) {
    auto grid = parse(3, 2, "1 2 3 4 5 (x 6)");
    auto board = makeBoard(grid, QSize(300, 200));
    board->ShiftDirection(Direction::Right); // queued while the board lives
    board.reset();
    grid->ShiftDirection(Direction::Left); // fired after it is gone
    EXPECT_EQ(grid->solvedChangeStream().listenerCount(), 0u);
    grid->notifications().drain();
    EXPECT_TRUE(grid->isSolved());
}

} // namespace
} // namespace vardello::test
