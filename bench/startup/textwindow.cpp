// The fairer yardstick for the game's start-up: the empty window of startup_bare showing one line
// of text, as any window with words in it must. Over the empty window it pays what text costs
// everyone: the font set-up, the font files and shaping. Once its first frame is painted it
// writes "startup-mark first-frame".
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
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
    window.setWindowTitle(QStringLiteral("Text window"));
    // The same size as the empty window's.
    QSize size(1200, 800);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size = size.scaled(screen->availableGeometry().size() * 0.85, Qt::KeepAspectRatio)
                   .boundedTo(QSize(1600, 1000))
                   .expandedTo(QSize(360, 360));
    }
    window.resize(size);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Slide the tiles, piece the quilt")), 0,
                      Qt::AlignCenter);
    FirstFrame firstFrame;
    app.installEventFilter(&firstFrame);
    window.show();
    return QApplication::exec();
}
