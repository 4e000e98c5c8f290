// Screen speed: a resize that switches the arrangement, laid out and painted.
#include "board/animatedpuzzle.h"
#include "game/controller.h"
#include "screen/appshell.h"
#include "screen/boardarea.h"
#include "screen/howtoplaydialog.h"
#include "screen/myhomepage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QThreadPool>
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

// What start-up pays for the screen before its first frame: every widget made, sized and placed
// for the first window (the pictures load afterwards).
void ScreenBuildsItsWidgets(benchmark::State& state) {
    for (auto _ : state) {
        MyHomePage screen;
        screen.resize(1275, 850);
        // The resize a first show delivers, and with it the layout for the first window.
        QResizeEvent resize(screen.size(), QSize());
        QCoreApplication::sendEvent(&screen, &resize);
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(ScreenBuildsItsWidgets)->Unit(benchmark::kMillisecond);

MyHomePage* readyScreen(QSize size) {
    static MyHomePage* screen = nullptr;
    if (screen == nullptr) {
        screen = new MyHomePage;
        screen->show();
        QDeadlineTimer deadline(10000);
        while (!(screen->controller().imagesLoaded() && screen->boardArea()->board() != nullptr) &&
               !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    screen->resize(size);
    QCoreApplication::sendPostedEvents();
    return screen;
}

// "How to Play" from the click to the first frame of its fade: the six pages built, laid out at
// the window's size and the first frame painted.
void HelpOpensToItsFirstFrame(benchmark::State& state) {
    MyHomePage* screen = readyScreen(QSize(1600, 900));
    QImage frame(1600, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        HowToPlayDialog* dialog = HowToPlayDialog::open(screen);
        QCoreApplication::sendPostedEvents();
        QPainter painter(&frame);
        screen->render(&painter);
        painter.end();
        state.PauseTiming();
        delete dialog;
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(HelpOpensToItsFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of the fade: a fresh picture of the panel and the window painted with it.
void HelpFadeFrame(benchmark::State& state) {
    MyHomePage* screen = readyScreen(QSize(1600, 900));
    HowToPlayDialog* dialog = HowToPlayDialog::open(screen);
    QCoreApplication::sendPostedEvents();
    QImage frame(1600, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        dialog->showFadeFrame(0.5);
        QPainter painter(&frame);
        screen->render(&painter);
    }
    delete dialog;
}
BENCHMARK(HelpFadeFrame)->Unit(benchmark::kMillisecond);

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
