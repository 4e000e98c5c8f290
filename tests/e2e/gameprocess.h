// The game as the player starts it, on the test's X server, with its stdout log collected and its
// test probe answering questions about the screen.
#pragma once

#include "xsession.h"

#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

namespace vardello::e2e {

class GameProcess {
public:
    GameProcess(const XSession& x, const QStringList& arguments = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The X window of the game, once it is mapped.
    const QString& window() const { return _window; }

    // Every line the game wrote to stdout so far.
    const QStringList& lines();
    // Waits until a line starting with `prefix` appears at index `from` or later; returns its
    // index, or -1 on time-out.
    int waitForLine(const QString& prefix, int from = 0,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10));
    int countLines(const QString& prefix);

    // What the probe says about the screen now; with `grab`, also a grab of the window.
    QJsonObject state();
    QJsonObject state(QImage* grab);
    // Waits until `done(state)` holds, or the time-out passes; returns the last state.
    template <typename Predicate>
    QJsonObject waitFor(Predicate done,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Turns of the game's event loop: lets queued work settle after an input.
    void settle(std::chrono::milliseconds pause = std::chrono::milliseconds(150));

    bool waitForExit(std::chrono::milliseconds timeout);
    int exitCode() const { return _process.exitCode(); }

private:
    void readOutput();

    QProcess _process;
    QTemporaryDir _probe;
    QString _window;
    QStringList _lines;
    QByteArray _partial;
    int _request = 0;
};

// The centre of a rectangle given as [x, y, width, height] in the window, on the screen.
QPoint screenPoint(const QJsonObject& state, const QJsonArray& rect);
QRect rectOf(const QJsonArray& rect);

template <typename Predicate>
QJsonObject GameProcess::waitFor(Predicate done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QJsonObject now = state();
    while (!done(now) && std::chrono::steady_clock::now() < deadline) {
        settle(std::chrono::milliseconds(50));
        now = state();
    }
    return now;
}

} // namespace vardello::e2e
