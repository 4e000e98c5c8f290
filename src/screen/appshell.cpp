// The application shell.
#include "screen/appshell.h"

#include "game/assetbundle.h"
#include "game/controller.h"
#include "screen/myhomepage.h"
#include "screen/theme.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QMetaObject>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <malloc.h>

#include <algorithm>

namespace vardello {

namespace {

// Every new game decodes a few megabytes of tile pictures and drops the previous set. From the
// first ready screen on, freed memory is kept for reuse instead of handed back and faulted in
// afresh each time: on a virtual machine the page faults cost more than decoding the pictures.
// Not before: at start-up the same thresholds would only keep the title's and the icon's
// decoding buffers resident for the whole run.
void keepFreedMemoryOnceReady(const MyHomePageState& state) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(&state, &MyHomePageState::rebuildRequested, &state, [&state, connection] {
            if (!state.imagesLoaded()) {
                return;
            }
            mallopt(M_MMAP_THRESHOLD, 16 << 20);
            mallopt(M_TRIM_THRESHOLD, 64 << 20);
            QObject::disconnect(*connection);
        });
}

} // namespace

void setUpApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Vardello"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vardello"));
    QApplication::setApplicationVersion(QStringLiteral(VARDELLO_VERSION));
    // The installed desktop entry is <id>.desktop; naming it lets desktops match the window to
    // the entry and its icon. The window shows the same icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VARDELLO_APP_ID));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(
        readPngAsset(*defaultAssetBundle(), QStringLiteral("assets/images/ui/icon_256.png")))));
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
    keepFreedMemoryOnceReady(_homePage->controller());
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
