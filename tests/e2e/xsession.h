// A private X server (Xvfb on a free display) with the player's hands: pointer, keys and wheel
// through the server's XTest extension, window resizes (xdotool), and screenshots of the display
// itself.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

struct _XDisplay; // Xlib's Display, kept out of this header: its macros clash with others

namespace vardello::e2e {

class XSession {
public:
    // Starts Xvfb with a screen of the given size on a display no one else uses.
    XSession(int width, int height);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    QString display() const { return _display; }

    // Makes a process the test starts end with the test, even when the test itself dies.
    static void endWithTheTest(QProcess& process);

    // xdotool with the given arguments on this display; fails the test if it fails.
    QString xdotool(const QStringList& arguments) const;
    // Input as the player makes it, each handed to the server before the call returns.
    void click(int x, int y, int button = 1) const;
    void moveTo(int x, int y) const;
    void key(const QString& keys) const; // X key names joined by '+', e.g. "Tab", "ctrl+q"
    void wheel(int x, int y, int steps, bool down) const;
    void resizeWindow(const QString& window, int width, int height) const;
    void focusWindow(const QString& window) const;

    // The display's own pixels (what a player sees), not a grab of a widget: all of it, or the
    // given area.
    QImage screenshot(const QRect& area = {}) const;

private:
    void button(int button, bool press) const;

    QProcess _xvfb;
    ::_XDisplay* _connection = nullptr; // the test's own connection, for XTest and pixels
    QString _display;
    QString _displayFile;
};

} // namespace vardello::e2e
