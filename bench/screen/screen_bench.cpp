// Screen speed: a resize that switches the arrangement, laid out and painted.
#include "board/animatedpuzzle.h"
#include "game/controller.h"
#include "screen/appshell.h"
#include "screen/boardarea.h"
#include "screen/myhomepage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace vardello {
namespace {

// Portrait to square and back: every pass re-applies every size and moves every section; the
// board widget stays. Painting the whole window is included, as the player sees it.
void ResizeSwitchingArrangement(benchmark::State& state) {
    MyHomePage screen;
    screen.resize(600, 1000);
    screen.show();
    QDeadlineTimer deadline(10000);
    while (!(screen.controller().imagesLoaded() && screen.boardArea()->board() != nullptr) &&
           !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QImage frame(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    bool portrait = true;
    for (auto _ : state) {
        portrait = !portrait;
        screen.resize(portrait ? QSize(600, 1000) : QSize(1000, 1000));
        QCoreApplication::sendPostedEvents(); // the resize's layout pass
        QPainter painter(&frame);
        screen.render(&painter);
    }
    state.SetLabel(orientationText(screen.orientation()).toStdString());
}
BENCHMARK(ResizeSwitchingArrangement)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vardello

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The loader's timing log goes to standard output; keep it out of the figures.
    const int figures = ::dup(STDOUT_FILENO);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        return 1;
    }
    std::ofstream out("/proc/self/fd/" + std::to_string(figures), std::ios::app);
    QApplication app(argc, argv);
    vardello::setUpApplication(app);
    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&out);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
