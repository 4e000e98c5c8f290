// Renders boards and goal thumbnails into PNG files for a look by eye, or shows a playable board
// in a window: render_boards <folder> | render_boards --window [level [design]] [--demo <png>].
#include "board/animatedpuzzle.h"
#include "board/boardgeometry.h"
#include "board/renderpuzzle.h"
#include "board/thumbnail.h"
#include "model/catalogue.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <functional>
#include <iostream>
#include <random>
#include <string>

namespace vardello {
namespace {

// Both modes start from makeGame, which builds a goal, a scrambled copy with a game on it, and the
// pictures. The folder mode paints directly into images, without showing a widget or waiting for a
// clock: animations are set to a chosen elapsed time and then painted. The window mode runs the
// event loop, with grid notifications queued through it, and its demo schedules moves and grabs on
// timers. The source folder is a string literal that the build has to define as a macro.
const QString sourceDir = QStringLiteral(VARDELLO_SOURCE_DIR);

// The design's pictures from the source tree; a numbered colour patch for any that is missing.
SharedImageMap loadPictures(const Grid& grid, const std::string& design) {
    const QString folder = sourceDir + "/assets/images/" +
                           QString::fromStdString(makeDesignFolders().at(design)) + "/";
    auto map = std::make_shared<ImageMap>();
    for (const TileKey key : grid.uniqueTilePatternKeys()) {
        // A file that is missing or can't be read gives a null image, which is what selects the
        // patch below.
        QImage image(folder + QString::number(key) + ".png");
        if (image.isNull()) {
            image = QImage(256, 256, QImage::Format_ARGB32_Premultiplied);
            // Evaluated from left to right: key 1 gets hue 47, key 2 gets 94, key 8 gets 376 % 360
            // = 16. As 47 and 360 share no factor, keys 0 to 359 get different hues.
            image.fill(QColor::fromHsv(static_cast<int>(key % 360 * 47 % 360), 150, 230));
            QPainter painter(&image);
            painter.setFont(QFont("sans", 120));
            painter.drawText(image.rect(), Qt::AlignCenter, QString::number(key));
        }
        (*map)[key] = image;
    }
    return map;
}

// A board to render: its goal, a game on a scrambled copy, and the pictures.
struct Sample {
    // Comes from its own factory call, so moves in the game don't touch it.
    std::shared_ptr<Grid> goal;
    std::shared_ptr<Game> game;
    // The same object the game was made with, not a copy.
    std::shared_ptr<Grid> grid;
    SharedImageMap images;
};

// The seed fixes the random numbers, so a picture can be rendered again with the same scramble; 0
// moves leave the board solved.
Sample makeGame(const std::string& level, const std::string& design, int scrambleMoves,
                unsigned seed) {
    const GridFactory factory = makeWireframes().at(level).at(design);
    std::mt19937_64 random(seed);
    // The fields are filled in declaration order; game and images start out null because they are
    // made from the grid and the goal that this line creates.
    Sample game{factory(), nullptr, scrambledGrid(factory, scrambleMoves, random), nullptr};
    game.game = std::make_shared<Game>(game.grid);
    game.images = loadPictures(*game.goal, design);
    return game;
}

// A grey backdrop shows where the widget paints nothing.
QImage renderBoard(const RenderPuzzle& board) {
    // The image takes the widget's size, so callers resize the board before rendering it.
    QImage image(board.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    board.paintBoard(painter, QSizeF(board.size()));
    return image;
}

QImage renderThumbnail(const Thumbnail& thumbnail, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    thumbnail.paintThumbnail(painter, QSizeF(size));
    return image;
}

// Presses the middle of a cell. No offset for bands is added, so the board has to fill its widget:
// with 5×5 in 500 × 500 the cell is 100 and cell (2, 1) is pressed at (250, 150).
void press(RenderPuzzle& board, Point cell) {
    const double c = std::min(board.width() / board.shownGrid().colCt(),
                              board.height() / board.shownGrid().rowCt());
    const QPointF at((cell.x + 0.5) * c, (cell.y + 0.5) * c);
    QMouseEvent event(QEvent::MouseButtonPress, at, board.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent returns after the press has been handled, so the event may live on the stack and
    // the caller can read the move's results at once.
    QCoreApplication::sendEvent(&board, &event);
}

// Sets a running driver to the elapsed time at which its eased value comes closest to a target.
int elapsedFor(AnimationDriver& driver, double target) {
    int best = 0;
    // More than two values between 0 and 1 can differ, so the first millisecond is taken as the
    // best so far.
    double bestDistance = 2.0;
    // Stops one millisecond short of the duration, since reaching it would finish the run and the
    // chosen time must be set on a running driver.
    for (int ms = 0; ms < driver.duration().count(); ++ms) {
        driver.setElapsed(ms);
        const double distance = std::abs(driver.easedValue() - target);
        // The strict comparison keeps the earliest time when a curve comes equally close more than
        // once.
        if (distance < bestDistance) {
            best = ms;
            bestDistance = distance;
        }
    }
    // The scan left the driver at its last millisecond, so it is set back to the best one.
    driver.setElapsed(best);
    return best;
}

// The image format follows from the extension in the name. The folder must exist already;
// renderAll creates it first.
bool save(const QImage& image, const QString& folder, const QString& name) {
    const QString path = folder + "/" + name;
    if (!image.save(path)) {
        std::cerr << "could not write " << path.toStdString() << "\n";
        return false;
    }
    std::cout << path.toStdString() << "\n";
    return true;
}

// A line move of at least two pieces, if the blank's row or column offers one.
std::optional<Point> lineMoveCell(const Grid& grid) {
    const Point blank = grid.blankCell();
    for (int x = 0; x < grid.colCt(); ++x) {
        for (int y = 0; y < grid.rowCt(); ++y) {
            // One of the two terms is 0 for a cell in the blank's row or column, so the sum is the
            // distance along that line. Under 2 are the blank itself and its direct neighbours.
            const int distance = std::abs(x - blank.x) + std::abs(y - blank.y);
            if ((x != blank.x && y != blank.y) || distance < 2) {
                continue;
            }
            const Piece* piece = grid.pieceAt(x, y);
            // Distance alone isn't enough: the far cell of a merged piece can be 2 or more away
            // while the piece touches the blank and moves by itself. Requiring that it can cascade
            // but not move alone leaves the moves that push other pieces along.
            if (piece != nullptr && grid.DirectionPieceCanCascade(*piece) != Direction::None &&
                grid.DirectionPieceCanMove(*piece) == Direction::None) {
                return Point{x, y};
            }
        }
    }
    return std::nullopt;
}

int renderAll(const QString& folder) {
    QDir().mkpath(folder);
    // Collects the results with &=, which still evaluates its right side, so one failed write
    // doesn't keep the later pictures from being rendered.
    bool ok = true;
    {
        Sample game = makeGame("Level 12 (5×5)", "5×5 grid #1", 200, 7);
        RenderPuzzle board(game.game, game.images);
        board.resize(500, 500);
        ok &= save(renderBoard(board), folder, "scrambled-5x5.png");

        // Mid-move: a line move halfway through its glide.
        for (unsigned seed = 1; seed < 50 && !lineMoveCell(*game.grid); ++seed) {
            game = makeGame("Level 12 (5×5)", "5×5 grid #1", 200, seed);
        }
        RenderPuzzle moving(game.game, game.images);
        moving.resize(500, 500);
        if (const std::optional<Point> cell = lineMoveCell(*game.grid)) {
            press(moving, *cell);
            // The target is half of the eased progress, which need not come at half of the
            // duration.
            const int ms = elapsedFor(moving.moveDriver(), 0.5);
            std::cout << "line move of " << moving.lastMovedPieces().size() << " pieces toward "
                      << directionName(moving.lastMoveDirection())
                      << ", t = " << moving.moveProgress() << " at " << ms << " ms\n";
        }
        ok &= save(renderBoard(moving), folder, "mid-move-5x5.png");
    }
    {
        // Solved: at rest, and with the final tile mid-bounce after moving away and back.
        Sample game = makeGame("Level 1 (4×4)", "4×4 quilt", 0, 1);
        RenderPuzzle board(game.game, game.images);
        board.resize(400, 400);
        ok &= save(renderBoard(board), folder, "solved-4x4.png");
        board.ShiftDirection(Direction::Right);
        board.ShiftDirection(Direction::Left);
        // This game has no wake hook, so its pending notifications are delivered by hand, before
        // the final tile's driver is set.
        game.game->deliverNotifications();
        // The glide and the bounce have separate drivers, so the two moments are chosen
        // independently.
        board.moveDriver().setElapsed(100);
        board.finalPieceDriver().setElapsed(220);
        std::cout << "final tile at v = " << board.finalTileScale() << "\n";
        ok &= save(renderBoard(board), folder, "solved-bouncing-4x4.png");
    }
    const struct {
        const char* level;
        const char* design;
        const char* name;
        int size;
    } merged[] = {
        {"Level 7 (4×4)", "4×4 quilt", "merged-level7-quilt", 400},
        {"Level 10 (5×5)", "5×5 bullseye", "merged-fixed-level10-bullseye", 500},
        {"Level 12 (5×5)", "5×5 grid #2", "merged-fixed-level12-grid2", 500},
        {"Intro D (3×4)", "3×4 ring", "merged-introD-ring", 400},
    };
    for (const auto& m : merged) {
        Sample game = makeGame(m.level, m.design, 40, 3);
        RenderPuzzle board(game.game, game.images);
        board.resize(m.size, m.size);
        ok &= save(renderBoard(board), folder, QString(m.name) + ".png");
        Thumbnail thumbnail(game.goal, game.images);
        ok &= save(renderThumbnail(thumbnail, QSize(200, 200)), folder,
                   QString("goal-") + m.name + ".png");
    }
    {
        // A 2×3 board in a square widget: bands above and below stay grey.
        Sample game = makeGame("Intro A (2×3)", "2×3 intro", 8, 5);
        RenderPuzzle board(game.game, game.images);
        board.resize(300, 300);
        ok &= save(renderBoard(board), folder, "bands-2x3-in-300.png");
        Thumbnail thumbnail(game.goal, game.images);
        ok &= save(renderThumbnail(thumbnail, QSize(120, 120)), folder, "goal-2x3-at-120.png");
        // The painting takes its size as an argument, so one thumbnail serves both sizes without a
        // resize.
        ok &= save(renderThumbnail(thumbnail, QSize(300, 300)), folder, "goal-2x3-in-300.png");
    }
    return ok ? 0 : 1;
}

// A window with the goal and a playable board; arrow keys move the blank's neighbours.
class PlayWindow : public QWidget {
public:
    PlayWindow(const Sample& game) {
        // Grid notifications are delivered on a later turn of the event loop.
        std::weak_ptr<Game> played = game.game;
        game.game->setWakeHook([played] {
            QMetaObject::invokeMethod(
                qApp,
                [played] {
                    // The queued call may run after the game is gone; then the lock gives null and
                    // nothing is delivered.
                    if (auto playing = played.lock()) {
                        playing->deliverNotifications();
                    }
                },
                Qt::QueuedConnection);
        });
        setWindowTitle("Vardello board");
        auto* layout = new QHBoxLayout(this);
        auto* thumbnail = new Thumbnail(game.goal, game.images);
        thumbnail->setFixedSize(
            applySizeRule(QSizeF(0, 0), QSizeF(200, 200), game.goal->colCt(), game.goal->rowCt())
                .toSize());
        layout->addWidget(thumbnail, 0, Qt::AlignTop);
        // Adding the widgets to the window's layout makes them its children, and the window
        // deletes them.
        _puzzle = new AnimatedPuzzle(game.game, game.images);
        _puzzle->setFixedSize(
            applySizeRule(QSizeF(0, 0), QSizeF(600, 600), game.grid->colCt(), game.grid->rowCt())
                .toSize());
        layout->addWidget(_puzzle);
        // Without a focus policy the window wouldn't take the keyboard focus on a click or by
        // tabbing; runWindow also sets the focus once at the start.
        setFocusPolicy(Qt::StrongFocus);
    }
    AnimatedPuzzle* puzzle() const { return _puzzle; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Left:
            _puzzle->ShiftDirection(Direction::Left);
            break;
        case Qt::Key_Right:
            _puzzle->ShiftDirection(Direction::Right);
            break;
        case Qt::Key_Up:
            _puzzle->ShiftDirection(Direction::Up);
            break;
        case Qt::Key_Down:
            _puzzle->ShiftDirection(Direction::Down);
            break;
        default:
            // Other keys go to the base class, so that they can still reach Qt's usual handling.
            QWidget::keyPressEvent(event);
        }
    }

private:
    // Not owned through this pointer; the widget is deleted as a child of the window.
    AnimatedPuzzle* _puzzle;
};

// Plays a few moves with the real frame clock and grabs the window along the way into one strip.
void runDemo(PlayWindow& window, const QString& path) {
    // Shared because the timers fire after runDemo has returned. The window and the board are
    // captured by reference, so the window must outlive the event loop, as it does in runWindow.
    auto frames = std::make_shared<std::vector<QImage>>();
    auto grab = [&window, frames] { frames->push_back(window.grab().toImage()); };
    RenderPuzzle& board = *window.puzzle()->renderPuzzle();
    // The times all count from the same start and aren't added up: the grab at 430 comes 30 ms
    // after the move at 400.
    const std::vector<std::pair<int, std::function<void()>>> steps = {
        {300, grab},
        {400, [&board] { board.ShiftDirection(Direction::Right); }},
        {430, grab}, // 30 ms into the glide
        {600, grab},
        {700, [&board] { board.ShiftDirection(Direction::Left); }}, // back home: solved
        {900, grab},                                                // mid-bounce
        {1700, grab},
        {1800,
         [&board] {
             // Looked up when the timer fires, on the board as it is then; without a line move the
             // last frames show it at rest.
             if (const std::optional<Point> cell = lineMoveCell(board.shownGrid())) {
                 press(board, *cell);
             }
         }},
        {1840, grab},
        {2000, grab},
    };
    for (const auto& [ms, action] : steps) {
        // With the window as context, a timer doesn't fire once the window is destroyed.
        QTimer::singleShot(ms, &window, action);
    }
    // Must come after the last grab, at 2000, because front() needs at least one frame. The seven
    // frames are stacked downwards, and the first one's size is used for all.
    QTimer::singleShot(2200, &window, [frames, path] {
        const QSize one = frames->front().size();
        QImage strip(one.width(), one.height() * static_cast<int>(frames->size()),
                     QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&strip);
        for (std::size_t i = 0; i < frames->size(); ++i) {
            painter.drawImage(0, one.height() * static_cast<int>(i), (*frames)[i]);
        }
        // Ends the painting before the image is written.
        painter.end();
        strip.save(path);
        std::cout << path.toStdString() << "\n";
        // Makes app.exec() in runWindow return, which ends the program.
        QCoreApplication::quit();
    });
}

int runWindow(QApplication& app, const QStringList& args) {
    const int demo = static_cast<int>(args.indexOf("--demo"));
    QStringList names = args;
    QString demoPath;
    // Takes out the option with its path, so it may stand before or after the names: a level,
    // --demo and out.png give demo = 1, and removing two entries leaves just the level.
    if (demo >= 0 && demo + 1 < names.size()) {
        demoPath = names[demo + 1];
        names.remove(demo, 2);
    }
    const std::string level = names.size() > 0 ? names[0].toStdString() : "Level 1 (4×4)";
    const std::string design =
        names.size() > 1 ? names[1].toStdString() : makeWireframes().at(level).front().first;
    // The demo needs a solved board, since its moves right and left should bring the final tile
    // back home. Otherwise the fixed seed gives the same scramble at every start.
    Sample game = makeGame(level, design, demoPath.isEmpty() ? 40 : 0, 11);
    PlayWindow window(game);
    window.show();
    window.setFocus();
    if (!demoPath.isEmpty()) {
        runDemo(window, demoPath);
    }
    return app.exec();
}

} // namespace
} // namespace vardello

int main(int argc, char** argv) {
    const bool window = argc > 1 && std::string(argv[1]) == "--window";
    // Rendering to files needs no display. A platform already chosen in the environment is kept,
    // and the variable has to be set before QApplication is made, which reads it.
    if (!window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Qt has taken its own options out of this list. Its first entry is the program, and in window
    // mode the next is --window.
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (window) {
        args.removeFirst();
        return vardello::runWindow(app, args);
    }
    if (args.size() != 1) {
        std::cerr << "usage: render_boards <folder> | render_boards --window [level [design]] "
                     "[--demo <png>]\n";
        // Distinct from the 1 that renderAll returns when a picture could not be written.
        return 2;
    }
    return vardello::renderAll(args[0]);
}
