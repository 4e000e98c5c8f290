// The application shell.
#include "screen/appshell.h"

#include "game/assetbundle.h"
#include "game/controller.h"
#include "screen/accessibility.h"
#include "screen/myhomepage.h"
#include "screen/theme.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QMetaObject>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QThreadPool>

#include <malloc.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vardello {

namespace {

// Once a new game's board and goal have been painted, they have their tile pictures scaled to
// their cells, and the pictures let their full-size pixels go (256 × 256 pictures: 1.5 MiB on the
// 2 x 3 first board, 6 MiB on a 5 x 5 design); a resize or a new board of the game decodes them
// again, on the pool threads. After the first such frame the allocator also hands back the pages
// that start-up freed: decoding and scaling on the pool threads leaves their arenas with about
// 0.6 MiB of freed pages that would otherwise stay resident (both measured at the ready screen).
class LetPicturesGoAfterFrame final : public QObject {
public:
    LetPicturesGoAfterFrame(QWidget& window, SharedImageMap pictures, bool trim)
        : QObject(&window), _pictures(std::move(pictures)), _trim(trim) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) {
            watched->removeEventFilter(this);
            // Queued: it runs once the frame this event paints is done.
            QMetaObject::invokeMethod(
                this, [this] { letGo(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void letGo() {
        for (const auto& entry : *_pictures) {
            entry.second.letGo();
        }
        _pictures.reset();
        if (_trim) {
            malloc_trim(0);
        }
        deleteLater();
    }

    SharedImageMap _pictures;
    bool _trim;
};

// Every new game decodes a few megabytes of tile pictures and drops the previous set. From the
// first ready screen on, freed memory is kept for reuse instead of handed back and faulted in
// afresh each time: on a virtual machine the page faults cost more than decoding the pictures.
// Not before: at start-up the same thresholds would only keep the title's and the icon's
// decoding buffers resident for the whole run.
void keepFreedMemoryOnceReady(const MyHomePageState& state, QWidget& window) {
    struct Seen {
        bool any = false;
        std::weak_ptr<const ImageMap> pictures; // the last game's, let go after its first frame
    };
    auto seen = std::make_shared<Seen>();
    QObject::connect(&state, &MyHomePageState::rebuildRequested, &window, [&state, &window, seen] {
        if (!state.imagesLoaded() || seen->pictures.lock() == state.images()) {
            return;
        }
        const bool first = !seen->any;
        if (first) {
            mallopt(M_MMAP_THRESHOLD, 16 << 20);
            mallopt(M_TRIM_THRESHOLD, 64 << 20);
        }
        seen->any = true;
        seen->pictures = state.images();
        new LetPicturesGoAfterFrame(window, state.images(), first);
    });
}

// Qt's messages while the QApplication is being constructed, held back until it stands.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    std::string file;
    std::string function;
    int line;
    QString text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler handlerBefore = nullptr;

// The display the platform would have opened, as the end of "cannot open the display".
std::string displayOf(const std::string& platform) {
    const auto named = [](const char* variable, const std::string& unset) {
        const char* value = std::getenv(variable);
        return value != nullptr && *value != '\0' ? std::string(" ").append(value) : unset;
    };
    if (platform == "xcb") {
        return named("DISPLAY", ": DISPLAY is not set");
    }
    if (platform.rfind("wayland", 0) == 0) {
        return named("WAYLAND_DISPLAY", " wayland-0");
    }
    return {};
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        heldMessages.push_back({type, context.category != nullptr ? context.category : "",
                                context.file != nullptr ? context.file : "",
                                context.function != nullptr ? context.function : "", context.line,
                                text});
        return;
    }
    // Qt names the platform it could not start in a warning before its fatal message.
    std::string platform = "xcb";
    static const QRegularExpression plugin(QStringLiteral("platform plugin \"([^\"]+)\""));
    for (const HeldMessage& message : heldMessages) {
        if (const QRegularExpressionMatch match = plugin.match(message.text); match.hasMatch()) {
            platform = match.captured(1).toStdString();
        }
    }
    if (!text.contains(QStringLiteral("platform plugin"))) {
        qInstallMessageHandler(handlerBefore);
        handlerBefore(type, context, text); // not about the display: Qt's own end
        return;
    }
    std::fprintf(stderr, "vardello: cannot open the display%s (Qt platform \"%s\")\n",
                 displayOf(platform).c_str(), platform.c_str());
    std::fflush(stderr);
    // Out at once: the QApplication is half made, and nothing of the game has started.
    std::_Exit(1);
}

} // namespace

void dropLogLinesNobodyReads() {
    std::signal(SIGPIPE, SIG_IGN);
}

void watchForNoDisplay() {
    handlerBefore = qInstallMessageHandler(holdMessage);
}

void displayOpened() {
    qInstallMessageHandler(handlerBefore);
    for (const HeldMessage& message : heldMessages) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        handlerBefore(message.type, context, message.text);
    }
    heldMessages.clear();
}

void setUpApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Vardello"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vardello"));
    QApplication::setApplicationVersion(QStringLiteral(VARDELLO_VERSION));
    // The installed desktop entry is <id>.desktop; naming it lets desktops match the window to
    // the entry and its icon. The window shows the same icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VARDELLO_APP_ID));
    // A small icon for the window itself: the desktop's icon theme has the large ones.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(
        readPngAsset(*defaultAssetBundle(), QStringLiteral("assets/images/ui/icon_48.png")))));
    // Picture work is all the pool does: a game's pictures decoded in one task, the title in
    // another, the tile pictures scaled in shares beside the UI thread. Two threads serve that,
    // and every thread more costs memory (its stack, its allocator's pool) for nothing.
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = app.style()->standardPalette();
    palette.setColor(QPalette::Highlight, theme::primaryBlue);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, theme::primaryBlue);
    palette.setColor(QPalette::Window, theme::paleCyan);
    app.setPalette(palette);

    // Sizes are pixel sizes taken from the window; only the family comes from here.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    app.setFont(font);
    installAccessibility();
}

namespace {
constexpr QSize minimumWindowSize(360, 360);
}

QSize firstWindowSize(const QSize& available) {
    constexpr double share = 0.8;
    constexpr double landscapeRatio = 1.7;
    constexpr double portraitRatio = 0.6;
    QSize size(static_cast<int>(share * available.width()),
               static_cast<int>(share * available.height()));
    // Rounded down, so the ratio stays on its side of the bound.
    if (available.width() >= available.height()) {
        size.setHeight(std::min(size.height(), static_cast<int>(size.width() / landscapeRatio)));
    } else {
        size.setWidth(std::min(size.width(), static_cast<int>(size.height() * portraitRatio)));
    }
    return size.expandedTo(minimumWindowSize).boundedTo(available);
}

MainWindow::MainWindow() {
    setWindowTitle(QStringLiteral("Vardello"));
    setMinimumSize(minimumWindowSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                        firstWindowSize(available.size()), available));
    } else {
        resize(1200, 800);
    }
}

MainWindow::~MainWindow() = default;

void MainWindow::setVisible(bool visible) {
    QWidget::setVisible(visible); // maps the window
    if (!visible || _homePage != nullptr) {
        return;
    }
    // Back to the event loop only once the screen stands: the display's expose event, and with
    // it the first frame, comes after this.
    _homePage = new MyHomePage(this);
    // The screen paints every pixel of itself, so the window skips painting a background under it.
    _homePage->setAttribute(Qt::WA_OpaquePaintEvent);
    _homePage->setGeometry(rect());
    _homePage->show();
    keepFreedMemoryOnceReady(_homePage->controller(), *this);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_homePage != nullptr) {
        _homePage->setGeometry(rect());
    }
}

std::unique_ptr<MainWindow> createMainWindow() {
    return std::make_unique<MainWindow>();
}

} // namespace vardello
