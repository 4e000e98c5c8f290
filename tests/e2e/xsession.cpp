// The private X server and the player's hands.
#include "xsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include <sys/prctl.h>
#include <vector>

// Last: Xlib's macros (None, Bool, Status...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace vardello::e2e {

// Starts a private Xvfb server, learns its display number from a file and opens one Xlib
// connection, which the input methods and the screenshot share. Pointer and key input goes through
// XTest on that connection, with an XSync after each fake event, so the server has taken events in
// order before the next is sent. Resizing and focusing windows is left to xdotool, run as a
// separate process against the same display. The destructor closes the connection before it stops
// the server.
XSession::XSession(int width, int height) {
    // Xvfb picks a free display itself and writes its number to the descriptor given with
    // -displayfd; the shell points that descriptor at a file.
    _displayFile = QDir::temp().filePath(
        QStringLiteral("vardello-e2e-display-%1").arg(QCoreApplication::applicationPid()));
    // The loop below accepts any text that ends in a newline, so a file left behind under the same
    // process id would yield a wrong display.
    QFile::remove(_displayFile);
    _xvfb.setProgram(QStringLiteral("/bin/sh"));
    // With exec the shell becomes Xvfb, so terminate(), kill() and the parent-death signal reach
    // the server itself and not a shell in between.
    _xvfb.setArguments({QStringLiteral("-c"),
                        QStringLiteral("exec %1 -displayfd 3 -nolisten tcp -noreset -screen 0 "
                                       "%2x%3x24 3>'%4'")
                            .arg(QStringLiteral(VARDELLO_XVFB))
                            .arg(width)
                            .arg(height)
                            .arg(_displayFile)});
    _xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithTheTest(_xvfb);
    _xvfb.start();
    if (!_xvfb.waitForStarted(5000)) {
        throw std::runtime_error("Xvfb did not start");
    }
    QElapsedTimer clock;
    clock.start();
    // The file may be absent, empty or half written at first, so it is opened afresh every 20 ms
    // for up to ten seconds. The text "99\n" becomes the display ":99".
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
    _connection = XOpenDisplay(_display.toLatin1().constData());
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // The null test must stay first, as the extension query needs an open connection.
    if (_connection == nullptr ||
        !XTestQueryExtension(_connection, &event, &error, &major, &minor)) {
        throw std::runtime_error("no XTest on the test's X server");
    }
}

void XSession::endWithTheTest(QProcess& process) {
    // Runs in the child between fork and exec, and the setting survives the exec. It covers a test
    // that crashes or is killed, when no destructor runs. Linux sends the signal when the thread
    // that started the child ends, so start processes from a thread that outlives them.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

XSession::~XSession() {
    if (_connection != nullptr) {
        // Closed while the server is still up: Xlib's default handler ends the whole program when
        // a connection in use breaks.
        XCloseDisplay(_connection);
    }
    // SIGTERM comes first because it lets the server remove its lock file and socket; SIGKILL
    // follows only if it is still there after three seconds.
    _xvfb.terminate();
    if (!_xvfb.waitForFinished(3000)) {
        _xvfb.kill();
        _xvfb.waitForFinished(3000);
    }
    QFile::remove(_displayFile);
}

// A failure is recorded but does not stop the caller, which still gets whatever was printed,
// possibly nothing. Trimming makes a one-line answer usable as it is; newlines between several
// lines remain.
QString XSession::xdotool(const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), _display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VARDELLO_XDOTOOL), arguments);
    // The exit code is looked at only once the process has finished within its ten seconds.
    if (!process.waitForFinished(10000) || process.exitCode() != 0) {
        ADD_FAILURE() << "xdotool " << arguments.join(u' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void XSession::moveTo(int x, int y) const {
    // Screen -1 means the screen the pointer is on. XSync then waits until the server has handled
    // the motion, not until the game has reacted to it.
    XTestFakeMotionEvent(_connection, -1, x, y, CurrentTime);
    XSync(_connection, False);
}

void XSession::button(int number, bool press) const {
    XTestFakeButtonEvent(_connection, static_cast<unsigned>(number), press ? True : False,
                         CurrentTime);
    XSync(_connection, False);
}

// The button event carries no position, so the pointer has to be moved first.
void XSession::click(int x, int y, int number) const {
    moveTo(x, y);
    button(number, true);
    QThread::msleep(20);
    button(number, false);
}

// Presses the keys joined by "+" in the order given and releases them in reverse: "ctrl+shift+Tab"
// goes down as Control_L, Shift_L, Tab and comes up as Tab, Shift_L, Control_L. All names are
// resolved before the first press, so an unknown one returns without leaving a key held down.
void XSession::key(const QString& keys) const {
    // "ctrl", "alt" and "shift" stand for the left-hand modifier keys; everything else is an X
    // key name (Tab, Return, space, Left, Next, F1, q...).
    std::vector<KeyCode> codes;
    for (const QString& name : keys.split(u'+')) {
        QString keysym = name;
        if (name == QStringLiteral("ctrl")) {
            keysym = QStringLiteral("Control_L");
        } else if (name == QStringLiteral("alt")) {
            keysym = QStringLiteral("Alt_L");
        } else if (name == QStringLiteral("shift")) {
            keysym = QStringLiteral("Shift_L");
        }
        const KeySym symbol = XStringToKeysym(keysym.toLatin1().constData());
        // Zero is never a valid key code, so it serves for both an unknown name and a symbol the
        // keyboard lacks. No modifier is added: "A" finds the same key as "a", and shift must be
        // named.
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(_connection, symbol);
        if (code == 0) {
            ADD_FAILURE() << "no key for " << name.toStdString();
            return;
        }
        codes.push_back(code);
    }
    for (const KeyCode code : codes) {
        XTestFakeKeyEvent(_connection, code, True, CurrentTime);
        XSync(_connection, False);
    }
    QThread::msleep(20);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        XTestFakeKeyEvent(_connection, *code, False, CurrentTime);
        XSync(_connection, False);
    }
}

// One step is a full press and release followed by 40 ms, so three steps take at least 120 ms.
// With zero steps only the pointer moves.
void XSession::wheel(int x, int y, int steps, bool down) const {
    moveTo(x, y);
    // Buttons 4 and 5 are the wheel's steps up and down.
    for (int i = 0; i < steps; ++i) {
        button(down ? 5 : 4, true);
        button(down ? 5 : 4, false);
        QThread::msleep(40);
    }
}

void XSession::resizeWindow(const QString& window, int width, int height) const {
    xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QString::number(width),
             QString::number(height)});
}

void XSession::focusWindow(const QString& window) const {
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

// An empty area means the whole screen. The picture is taken from the root window, so it shows
// what is visible there, including anything that covers the game.
QImage XSession::screenshot(const QRect& area) const {
    Display* display = _connection;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes screen;
    XGetWindowAttributes(display, root, &screen);
    // XGetImage fails for a rectangle that reaches beyond the screen, so it is clipped: on 800 by
    // 600, an area of 200 by 200 at 700,500 yields a picture of 100 by 100.
    const QRect taken = area.isEmpty() ? QRect(0, 0, screen.width, screen.height)
                                       : area.intersected(QRect(0, 0, screen.width, screen.height));
    XWindowAttributes attributes = screen;
    attributes.width = taken.width();
    attributes.height = taken.height();
    XImage* image =
        XGetImage(display, root, taken.x(), taken.y(), static_cast<unsigned>(taken.width()),
                  static_cast<unsigned>(taken.height()), AllPlanes, ZPixmap);
    QImage result;
    if (image != nullptr) {
        result = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
        // When the pixel size, byte order and colour masks all match, rows can be copied as 32-bit
        // words; otherwise each pixel goes through the slower XGetPixel.
        const bool asQt = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                          image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                          image->blue_mask == 0xFF;
        for (int y = 0; y < attributes.height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
            if (asQt) { // the server's 24-bit TrueColor pixels are Qt's RGB32 already
                const auto* source = reinterpret_cast<const quint32*>(
                    image->data + static_cast<qsizetype>(y) * image->bytes_per_line);
                for (int x = 0; x < attributes.width; ++x) {
                    // The server leaves the top byte unused while RGB32 expects 0xFF there:
                    // 0x00336699 becomes 0xFF336699.
                    line[x] = 0xFF000000u | source[x];
                }
                continue;
            }
            for (int x = 0; x < attributes.width; ++x) {
                // XGetPixel takes care of the image's byte order and depth, so the shifts work on
                // a plain number: 0x336699 splits into 0x33, 0x66 and 0x99.
                const unsigned long pixel = XGetPixel(image, x, y);
                line[x] =
                    qRgb(static_cast<int>((pixel >> 16) & 0xFF),
                         static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF));
            }
        }
        // Frees the pixel data along with the structure; the result holds its own copy. If the
        // grab failed, a null QImage is returned.
        XDestroyImage(image);
    }
    return result;
}

} // namespace vardello::e2e
