// The yardstick for the game's start-up: an empty Qt Widgets window of the size the game's first
// window takes, with nothing else set up. Its time to a mapped window is what Qt and X cost alone.
// Once its first frame is painted it writes "startup-mark first-frame", so the benchmark can also
// tell what painting a window of that size costs by itself.
#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// The window paints while it handles its first expose; the mark goes out on the loop's next turn.
class FirstFrame final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() && !_seen) {
            _seen = true;
            QTimer::singleShot(0, this, [] {
                std::printf("startup-mark first-frame\n");
                std::fflush(stdout);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool _seen = false;
};

} // namespace

int main(int, char** argv) {
    int argc = 1; // the game also starts Qt from its program name alone
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    // The game's first-window rule: 3:2, 85 % of the display at most, within 1600 × 1000.
    QSize size(1200, 800);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size = size.scaled(screen->availableGeometry().size() * 0.85, Qt::KeepAspectRatio)
                   .boundedTo(QSize(1600, 1000))
                   .expandedTo(QSize(360, 360));
    }
    window.resize(size);
    FirstFrame firstFrame;
    app.installEventFilter(&firstFrame);
    window.show();
    return QApplication::exec();
}
