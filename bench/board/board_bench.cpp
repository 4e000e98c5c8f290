// Board view benchmarks, at device pixel ratios 1 to 3 (the image painted into has ratio × the
// logical size in device pixels):
// - a scrambled 5×5 board painted at 810 × 810 logical pixels: targets 1 ms at ratio 1, 2 ms at 2;
// - a press from its event to the finished repaint: target 2 ms at ratio 1;
// - the first paint after a resize, which scales every picture anew: target 8 ms at ratio 2;
// - the goal painted at 360 × 360.
// Pictures are 256 × 256: solid synthetic ones, or the design's own PNGs as decoded. The memory
// of the scaled pictures is reported as the counter scaled_bytes.
//
// Before the timings it prints how close the drawn cells come to the design drawn directly at the
// cell's device size (the artwork tool's own drawing), as PSNR per ratio: "before" draws the
// pictures as the board used to (scaled as drawn, without a filter), "after" is the board itself.
#include "art/designs.h"
#include "art/quilt.h"
#include "board/boardgeometry.h"
#include "board/renderpuzzle.h"
#include "board/thumbnail.h"
#include "model/catalogue.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace vardello {
namespace {

constexpr const char* level = "Level 12 (5×5)";
constexpr const char* design = "5×5 grid #1";
constexpr int boardSide = 810;

enum Pictures { synthetic = 0, designPngs = 1 };

std::string designFolder() {
    return makeDesignFolders().at(design);
}

SharedImageMap pictures(const Grid& grid, int kind) {
    const QString folder = QStringLiteral(VARDELLO_SOURCE_DIR) + "/assets/images/" +
                           QString::fromStdString(designFolder()) + "/";
    auto map = std::make_shared<ImageMap>();
    for (const TileKey key : grid.uniqueTilePatternKeys()) {
        QImage image;
        if (kind == designPngs) {
            image = QImage(folder + QString::number(key) + ".png");
        }
        if (image.isNull()) {
            image = QImage(256, 256, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor::fromHsv(static_cast<int>(key % 360 * 47 % 360), 160, 230));
        }
        (*map)[key] = image;
    }
    return map;
}

std::shared_ptr<Grid> scrambled() {
    std::mt19937_64 random(42);
    return scrambledGrid(makeWireframes().at(level).at(design), 200, random);
}

// Ratios are passed as percent.
double ratioOf(const benchmark::State& state, std::size_t index) {
    return static_cast<double>(state.range(index)) / 100.0;
}

// An image as a widget's backing store at the ratio: logical size × ratio device pixels.
QImage frameFor(int logicalSide, double ratio) {
    const int device = static_cast<int>(std::lround(logicalSide * ratio));
    QImage frame(device, device, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    return frame;
}

void label(benchmark::State& state, const ImageMap& images, double ratio) {
    const QImage any = images.begin()->second.image();
    char text[96];
    std::snprintf(text, sizeof text, "%s, format %d, ratio %.2f",
                  state.range(0) == designPngs ? "design PNGs" : "synthetic",
                  static_cast<int>(any.format()), ratio);
    state.SetLabel(text);
}

void BM_PaintScrambledBoard810(benchmark::State& state) {
    const double ratio = ratioOf(state, 1);
    auto grid = scrambled();
    SharedImageMap images = pictures(*grid, static_cast<int>(state.range(0)));
    RenderPuzzle board(std::make_shared<Game>(grid), images);
    board.resize(boardSide, boardSide);
    QImage frame = frameFor(boardSide, ratio);
    {
        QPainter painter(&frame); // the first paint after a resize scales the pictures
        board.paintBoard(painter, QSizeF(boardSide, boardSide));
    }
    for (auto _ : state) {
        QPainter painter(&frame);
        board.paintBoard(painter, QSizeF(boardSide, boardSide));
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["scaled_bytes"] = static_cast<double>(board.scaledPictures().byteCount());
    label(state, *images, ratio);
}

void paintRatios(benchmark::internal::Benchmark* bench) {
    for (int kind : {synthetic, designPngs}) {
        for (int ratio : {100, 125, 150, 200, 300}) {
            bench->Args({kind, ratio});
        }
    }
}
BENCHMARK(BM_PaintScrambledBoard810)->Apply(paintRatios)->Unit(benchmark::kMicrosecond);

// The debug output gets two lines per press; keep them off the report while timing.
class QuietStdout {
public:
    QuietStdout() : _saved(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(_saved, STDOUT_FILENO);
        close(_saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int _saved;
};

void BM_PressToRepaint810(benchmark::State& state) {
    const double ratio = ratioOf(state, 1);
    auto grid = scrambled();
    SharedImageMap images = pictures(*grid, static_cast<int>(state.range(0)));
    RenderPuzzle board(std::make_shared<Game>(grid), images);
    board.resize(boardSide, boardSide);
    QImage frame = frameFor(boardSide, ratio);
    {
        QPainter painter(&frame);
        board.paintBoard(painter, QSizeF(boardSide, boardSide));
    }
    // Two cells, the blank and a neighbour: each press slides the tile across and back.
    const Point blank = grid->blankCell();
    const Point neighbour{blank.x > 0 ? blank.x - 1 : blank.x + 1, blank.y};
    const double c = boardSide / 5.0;
    const QPointF at[2] = {{(neighbour.x + 0.5) * c, (neighbour.y + 0.5) * c},
                           {(blank.x + 0.5) * c, (blank.y + 0.5) * c}};
    const int movesBefore = grid->moveCt();
    int next = 0;
    {
        QuietStdout quiet;
        for (auto _ : state) {
            QMouseEvent press(QEvent::MouseButtonPress, at[next], board.mapToGlobal(at[next]),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&board, &press);
            grid->notifications().drain();
            QPainter painter(&frame);
            board.paintBoard(painter, QSizeF(boardSide, boardSide));
            painter.end();
            benchmark::DoNotOptimize(frame.constBits());
            next = 1 - next;
        }
    }
    if (grid->moveCt() - movesBefore != static_cast<int>(state.iterations())) {
        state.SkipWithError("a press did not move a tile");
    }
    label(state, *images, ratio);
}
BENCHMARK(BM_PressToRepaint810)
    ->ArgsProduct({{synthetic, designPngs}, {100, 200}})
    ->Unit(benchmark::kMicrosecond);

// Ctrl+Z and Ctrl+Y in turn on a moved tile: the game takes the move back or makes it again and
// the board repaints, as after a press.
void BM_UndoToRepaint810(benchmark::State& state) {
    const double ratio = ratioOf(state, 1);
    auto grid = scrambled();
    SharedImageMap images = pictures(*grid, static_cast<int>(state.range(0)));
    auto game = std::make_shared<Game>(grid);
    RenderPuzzle board(game, images);
    board.resize(boardSide, boardSide);
    QImage frame = frameFor(boardSide, ratio);
    {
        QPainter painter(&frame);
        board.paintBoard(painter, QSizeF(boardSide, boardSide));
    }
    if (!game->shift(Direction::Left) && !game->shift(Direction::Right)) {
        state.SkipWithError("no tile to move");
        return;
    }
    bool undo = true;
    int applied = 0;
    for (auto _ : state) {
        applied += (undo ? game->undo() : game->redo()) ? 1 : 0;
        grid->notifications().drain();
        QPainter painter(&frame);
        board.paintBoard(painter, QSizeF(boardSide, boardSide));
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        undo = !undo;
    }
    if (applied != static_cast<int>(state.iterations())) {
        state.SkipWithError("an undo or redo did not move a tile");
    }
    label(state, *images, ratio);
}
BENCHMARK(BM_UndoToRepaint810)
    ->ArgsProduct({{synthetic, designPngs}, {100, 200}})
    ->Unit(benchmark::kMicrosecond);

// Every paint follows a resize by one logical pixel, so every paint scales every picture anew.
void BM_FirstPaintAfterResize810(benchmark::State& state) {
    const double ratio = ratioOf(state, 1);
    auto grid = scrambled();
    SharedImageMap images = pictures(*grid, static_cast<int>(state.range(0)));
    RenderPuzzle board(std::make_shared<Game>(grid), images);
    QImage frame = frameFor(boardSide, ratio);
    int side = boardSide;
    int scaled = board.scaledPictures().scaledSoFar();
    bool everyPaintScaled = true;
    for (auto _ : state) {
        side = side == boardSide ? boardSide - 5 : boardSide;
        board.resize(side, side);
        QPainter painter(&frame);
        board.paintBoard(painter, QSizeF(side, side));
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        const int now = board.scaledPictures().scaledSoFar();
        everyPaintScaled = everyPaintScaled && now - scaled >= 20;
        scaled = now;
    }
    if (!everyPaintScaled) {
        state.SkipWithError("a paint after a resize reused pictures of the old size");
    }
    state.counters["scaled_bytes"] = static_cast<double>(board.scaledPictures().byteCount());
    label(state, *images, ratio);
}
BENCHMARK(BM_FirstPaintAfterResize810)
    ->ArgsProduct({{synthetic, designPngs}, {100, 200, 300}})
    ->Unit(benchmark::kMicrosecond);

void BM_PaintGoal360(benchmark::State& state) {
    const double ratio = ratioOf(state, 1);
    auto goal = makeWireframes().at(level).at(design)();
    SharedImageMap images = pictures(*goal, static_cast<int>(state.range(0)));
    std::unique_ptr<Thumbnail> thumbnail;
    {
        QuietStdout quiet; // the creation log line
        thumbnail = std::make_unique<Thumbnail>(goal, images);
    }
    QImage frame = frameFor(360, ratio);
    for (auto _ : state) {
        QPainter painter(&frame);
        thumbnail->paintThumbnail(painter, QSizeF(360, 360));
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["scaled_bytes"] = static_cast<double>(thumbnail->scaledPictures().byteCount());
    label(state, *images, ratio);
}
BENCHMARK(BM_PaintGoal360)
    ->ArgsProduct({{synthetic, designPngs}, {100, 200}})
    ->Unit(benchmark::kMicrosecond);

// ---- How close the cells come to the design drawn at their size ------------------------------

// Sums of squared channel differences over regions of two images.
struct SquaredError {
    double sum = 0;
    long samples = 0;

    void add(const QImage& a, QPoint atA, const QImage& b, QPoint atB, QSize size) {
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb p = a.pixel(atA.x() + x, atA.y() + y);
                const QRgb q = b.pixel(atB.x() + x, atB.y() + y);
                for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                    sum += d * d;
                    ++samples;
                }
            }
        }
    }
    void add(const SquaredError& other) {
        sum += other.sum;
        samples += other.samples;
    }
    double psnr() const {
        const double mse = sum / static_cast<double>(samples);
        return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
    }
};

// Device pixel edge i of cells of side cell device pixels, as the board places them.
int edge(int i, double cell) {
    return static_cast<int>(std::floor(i * cell + 0.5));
}

// The cell of the design that shows key: the cell itself when it does, else the first that does.
QPoint homeOf(const Design& drawn, TileKey key, int col, int row) {
    if (drawn.keyAt(col, row) == key) {
        return {col, row};
    }
    for (int r = 0; r < drawn.rows; ++r) {
        for (int k = 0; k < drawn.cols; ++k) {
            if (drawn.keyAt(k, r) == key) {
                return {k, r};
            }
        }
    }
    return {col, row};
}

// The solved board (no arrows) at each ratio against the artwork tool's own drawing. Before: the
// pictures drawn as the board used to, each scaled into its exact cell as it is drawn with the
// painter's default sampling, against the design drawn whole at the cell size. After: the board
// itself, whose cells sit on whole device pixels, each against its cell of the design drawn
// directly at that cell's device size. Only the inside of each cell counts: the bevels (a
// twentieth of a cell) and a fixed tile's marker are no picture.
void printFidelity() {
    auto goal = makeWireframes().at(level).at(design)();
    SharedImageMap images = pictures(*goal, designPngs);
    const Design& drawn = designInFolder(designFolder());
    const TileKeyMatrix keys = goal->solutionTileKeyMatrix();
    const int cols = goal->colCt();
    const int rows = goal->rowCt();
    const double c = static_cast<double>(boardSide) / cols;

    std::printf("Cells against the design drawn at their size (%s, %s, %d px board), PSNR:\n",
                level, design, boardSide);
    std::printf("%7s %9s %14s %14s %14s %14s\n", "ratio", "cell px", "before, all", "after, all",
                "before, worst", "after, worst");
    for (double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        const double cell = c * ratio;
        const QImage whole = drawWhole(drawn, cell);
        RenderPuzzle board(std::make_shared<Game>(goal), images);
        board.resize(boardSide, boardSide);
        QImage after = frameFor(boardSide, ratio);
        after.fill(Qt::black);
        {
            QPainter painter(&after);
            board.paintBoard(painter, QSizeF(boardSide, boardSide));
        }
        QImage before = frameFor(boardSide, ratio);
        before.fill(Qt::black);
        {
            QPainter painter(&before);
            for (int row = 0; row < rows; ++row) {
                for (int col = 0; col < cols; ++col) {
                    const QImage image =
                        images
                            ->at(keys[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)])
                            .image();
                    painter.drawImage(QRectF(col * c, row * c, c, c), image, QRectF(image.rect()));
                }
            }
        }
        const int margin = static_cast<int>(std::ceil(bevelWidthPerCell * cell)) + 2;
        SquaredError allBefore;
        SquaredError allAfter;
        double worstBefore = 99;
        double worstAfter = 99;
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                const TileKey key =
                    keys[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
                const QPoint home = homeOf(drawn, key, col, row);
                const QRect device(QPoint(edge(col, cell), edge(row, cell)),
                                   QPoint(edge(col + 1, cell) - 1, edge(row + 1, cell) - 1));
                const QImage direct = drawCell(drawn, home.x(), home.y(), device.size());
                const Piece* piece = goal->pieceAt(col, row);
                const bool fixed = piece != nullptr && !piece->isMovable();
                // A fixed tile's marker covers its middle: its top band only.
                const QSize inside(device.width() - 2 * margin,
                                   (device.height() - 2 * margin) / (fixed ? 4 : 1));
                const QPoint at = device.topLeft() + QPoint(margin, margin);
                const QPoint wholeAt(edge(home.x(), cell) + margin, edge(home.y(), cell) + margin);
                SquaredError cellBefore;
                SquaredError cellAfter;
                cellBefore.add(before, at, whole, wholeAt, inside);
                cellAfter.add(after, at, direct, QPoint(margin, margin), inside);
                allBefore.add(cellBefore);
                allAfter.add(cellAfter);
                worstBefore = std::min(worstBefore, cellBefore.psnr());
                worstAfter = std::min(worstAfter, cellAfter.psnr());
            }
        }
        std::printf("%7.2f %9.1f %11.2f dB %11.2f dB %11.2f dB %11.2f dB\n", ratio, cell,
                    allBefore.psnr(), allAfter.psnr(), worstBefore, worstAfter);
    }
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace
} // namespace vardello

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vardello::printFidelity();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
