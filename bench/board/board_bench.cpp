// Board view benchmarks: a scrambled 5×5 board painted at 810 × 810 (target 2 ms a frame), a
// press from its event to the finished repaint (target 3 ms), the goal painted at 360 × 360
// (target 1 ms). Pictures are 256 × 256: solid synthetic ones, or the design's own PNGs as
// decoded.
#include "board/renderpuzzle.h"
#include "board/thumbnail.h"
#include "model/catalogue.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <random>

namespace vardello {
namespace {

constexpr const char* level = "Level 12 (5×5)";
constexpr const char* design = "5×5 grid #1";

enum Pictures { synthetic = 0, designPngs = 1 };

SharedImageMap pictures(const Grid& grid, int kind) {
    const QString folder = QStringLiteral(VARDELLO_SOURCE_DIR) + "/assets/images/" +
                           QString::fromStdString(makeDesignFolders().at(design)) + "/";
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

void label(benchmark::State& state, const ImageMap& images) {
    const QImage& any = images.begin()->second;
    state.SetLabel((state.range(0) == designPngs ? "design PNGs, format " : "synthetic, format ") +
                   std::to_string(any.format()));
}

void BM_PaintScrambledBoard810(benchmark::State& state) {
    auto grid = scrambled();
    SharedImageMap images = pictures(*grid, static_cast<int>(state.range(0)));
    RenderPuzzle board(grid, images);
    board.resize(810, 810);
    QImage frame(810, 810, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        board.paintBoard(painter, QSizeF(810, 810));
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    label(state, *images);
}
BENCHMARK(BM_PaintScrambledBoard810)
    ->Arg(synthetic)
    ->Arg(designPngs)
    ->Unit(benchmark::kMicrosecond);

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
    auto grid = scrambled();
    SharedImageMap images = pictures(*grid, static_cast<int>(state.range(0)));
    RenderPuzzle board(grid, images);
    board.resize(810, 810);
    QImage frame(810, 810, QImage::Format_ARGB32_Premultiplied);
    // Two cells, the blank and a neighbour: each press slides the tile across and back.
    const Point blank = grid->blankCell();
    const Point neighbour{blank.x > 0 ? blank.x - 1 : blank.x + 1, blank.y};
    const double c = 810.0 / 5;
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
            NotificationQueue::drain();
            QPainter painter(&frame);
            board.paintBoard(painter, QSizeF(810, 810));
            painter.end();
            benchmark::DoNotOptimize(frame.constBits());
            next = 1 - next;
        }
    }
    if (grid->moveCt() - movesBefore != static_cast<int>(state.iterations())) {
        state.SkipWithError("a press did not move a tile");
    }
    label(state, *images);
}
BENCHMARK(BM_PressToRepaint810)->Arg(synthetic)->Arg(designPngs)->Unit(benchmark::kMicrosecond);

void BM_PaintGoal360(benchmark::State& state) {
    auto goal = makeWireframes().at(level).at(design)();
    SharedImageMap images = pictures(*goal, static_cast<int>(state.range(0)));
    std::unique_ptr<Thumbnail> thumbnail;
    {
        QuietStdout quiet; // the creation log line
        thumbnail = std::make_unique<Thumbnail>(goal, images);
    }
    QImage frame(360, 360, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        thumbnail->paintThumbnail(painter, QSizeF(360, 360));
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    label(state, *images);
}
BENCHMARK(BM_PaintGoal360)->Arg(synthetic)->Arg(designPngs)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vardello

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
