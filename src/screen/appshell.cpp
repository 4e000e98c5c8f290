// The application shell.
#include "screen/appshell.h"

#include "model/notifier.h"
#include "screen/myhomepage.h"
#include "screen/screenprobe.h"
#include "screen/theme.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QMetaObject>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>

namespace vardello {

void bindNotificationsToEventLoop() {
    NotificationQueue::setWakeHook([] {
        QMetaObject::invokeMethod(
            qApp, [] { NotificationQueue::drain(); }, Qt::QueuedConnection);
    });
}

void setUpApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Vardello"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vardello"));
    QApplication::setApplicationVersion(QStringLiteral(VARDELLO_VERSION));
    // The installed desktop entry is <id>.desktop; naming it lets desktops match the window to
    // the entry and its icon. The window shows the same icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VARDELLO_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/images/ui/icon_256.png")));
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

    bindNotificationsToEventLoop();
}

std::unique_ptr<QWidget> createMainWindow() {
    auto window = std::make_unique<MyHomePage>();
    window->setWindowTitle(QStringLiteral("Vardello"));
    window->setMinimumSize(360, 360);
    attachScreenProbeFromEnvironment(*window);
    // A landscape-ish first window that takes most of the display without filling it.
    QSize size(1200, 800);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableGeometry().size();
        size = size.scaled(available * 0.85, Qt::KeepAspectRatio).boundedTo(QSize(1600, 1000));
        size = size.expandedTo(QSize(360, 360));
    }
    window->resize(size);
    return window;
}

} // namespace vardello
