// The yardsticks for the game's start-up, one program built twice:
// - startup_bare, an empty Qt Widgets window of the size the game's first window takes, with
//   nothing else set up: its time to a mapped window is what Qt and X cost alone;
// - startup_text (VARDELLO_TEXT_WINDOW), the same window showing one line of text, as any window
//   with words in it must: over the empty window it pays what text costs everyone, the font
//   set-up, the font files and shaping. The fairer yardstick.
// Once its first frame is painted each writes "startup-mark first-frame", so the benchmark can also
// tell what painting a window of that size costs by itself.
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
#ifdef VARDELLO_TEXT_WINDOW
    window.setWindowTitle(QStringLiteral("Text window"));
#else
    window.setWindowTitle(QStringLiteral("Bare window"));
#endif
    // The game's first-window rule: 3:2, 85 % of the display at most, within 1600 × 1000.
    QSize size(1200, 800);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size = size.scaled(screen->availableGeometry().size() * 0.85, Qt::KeepAspectRatio)
                   .boundedTo(QSize(1600, 1000))
                   .expandedTo(QSize(360, 360));
    }
    window.resize(size);
#ifdef VARDELLO_TEXT_WINDOW
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Slide the tiles, piece the quilt")), 0,
                      Qt::AlignCenter);
#endif
    FirstFrame firstFrame;
    app.installEventFilter(&firstFrame);
    window.show();
    return QApplication::exec();
}
