// The game's start-up as src/main.cpp runs it, with a time mark after each step, for the start-up
// benchmark's breakdown. Each mark is a "startup-mark NAME" line on standard output, stamped by
// startup_probe when it arrives; the probe adds the window's mapping and the ready line.
#include "game/controller.h"
#include "screen/appshell.h"
#include "screen/myhomepage.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

void mark(const char* name) {
    std::printf("startup-mark %s\n", name);
    std::fflush(stdout);
}

// Marks the first frame, and the first frame after the pictures arrived, once each has been
// painted: a window paints while it handles its expose or update request, so the mark goes out on
// the loop's next turn.
class FrameWatch final : public QObject {
public:
    explicit FrameWatch(const vardello::MyHomePage& page) : _page(page) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The first frame answers the window's expose; later ones answer its update requests.
        const bool frame =
            (watched == _page.window()->windowHandle() && event->type() == QEvent::Expose) ||
            (watched == _page.window() && event->type() == QEvent::UpdateRequest);
        if (frame && !_firstFrame) {
            _firstFrame = true;
            QTimer::singleShot(0, this, [] { mark("first-frame"); });
        }
        if (frame && !_readyFrame && _page.controller().imagesLoaded()) {
            _readyFrame = true;
            QTimer::singleShot(0, this, [] { mark("ready-frame"); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const vardello::MyHomePage& _page;
    bool _firstFrame = false;
    bool _readyFrame = false;
};

} // namespace

int main(int, char** argv) {
    int argc = 1;
    QApplication app(argc, argv);
    mark("qapplication");
    vardello::setUpApplication(app);
    mark("settings");
    const auto window = vardello::createMainWindow();
    window->show(); // maps the window, then builds the screen into it
    mark("screen-built");
    const vardello::MyHomePage* page = window->homePage();
    QObject::connect(&page->controller(), &vardello::MyHomePageState::rebuildRequested, [page] {
        if (page->controller().imagesLoaded()) {
            mark("pictures-loaded");
        }
    });
    FrameWatch watch(*page);
    app.installEventFilter(&watch);
    return QApplication::exec();
}
