// The private X server and the player's hands.
#include "xsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

// Last: Xlib's macros (None, Bool, Status...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vardello::e2e {

XSession::XSession(int width, int height) {
    // Xvfb picks a free display itself and writes its number to the descriptor given with
    // -displayfd; the shell points that descriptor at a file.
    _displayFile = QDir::temp().filePath(
        QStringLiteral("vardello-e2e-display-%1").arg(QCoreApplication::applicationPid()));
    QFile::remove(_displayFile);
    _xvfb.setProgram(QStringLiteral("/bin/sh"));
    _xvfb.setArguments({QStringLiteral("-c"),
                        QStringLiteral("exec %1 -displayfd 3 -nolisten tcp -noreset -screen 0 "
                                       "%2x%3x24 3>'%4'")
                            .arg(QStringLiteral(VARDELLO_XVFB))
                            .arg(width)
                            .arg(height)
                            .arg(_displayFile)});
    _xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _xvfb.start();
    if (!_xvfb.waitForStarted(5000)) {
        throw std::runtime_error("Xvfb did not start");
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        QFile file(_displayFile);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            if (text.endsWith('\n')) { // complete once the line has ended
                _display = QStringLiteral(":") + QString::fromLatin1(text.trimmed());
                break;
            }
        }
        QThread::msleep(20);
    }
    if (_display.isEmpty()) {
        throw std::runtime_error("Xvfb did not report a display");
    }
}

XSession::~XSession() {
    _xvfb.terminate();
    if (!_xvfb.waitForFinished(3000)) {
        _xvfb.kill();
        _xvfb.waitForFinished(3000);
    }
    QFile::remove(_displayFile);
}

QString XSession::xdotool(const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), _display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VARDELLO_XDOTOOL), arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0) {
        ADD_FAILURE() << "xdotool " << arguments.join(u' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void XSession::moveTo(int x, int y) const {
    // No --sync: it waits for the pointer to move, forever when it is already there. The server
    // handles the move before any later request anyway.
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
}

void XSession::click(int x, int y, int button) const {
    moveTo(x, y);
    xdotool({QStringLiteral("click"), QString::number(button)});
}

void XSession::key(const QString& keys) const {
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), keys});
}

void XSession::wheel(int x, int y, int steps, bool down) const {
    moveTo(x, y);
    // Buttons 4 and 5 are the wheel's steps up and down.
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(steps),
             QStringLiteral("--delay"), QStringLiteral("40"),
             down ? QStringLiteral("5") : QStringLiteral("4")});
}

void XSession::resizeWindow(const QString& window, int width, int height) const {
    xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QString::number(width),
             QString::number(height)});
}

void XSession::focusWindow(const QString& window) const {
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

QImage XSession::screenshot() const {
    Display* display = XOpenDisplay(_display.toLatin1().constData());
    if (display == nullptr) {
        ADD_FAILURE() << "cannot open display " << _display.toStdString();
        return {};
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    QImage result;
    if (image != nullptr) {
        result = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
        for (int y = 0; y < attributes.height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                line[x] =
                    qRgb(static_cast<int>((pixel >> 16) & 0xFF),
                         static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF));
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return result;
}

} // namespace vardello::e2e
