// The game as the player starts it, on the test's X server, with its output collected and its
// test probe answering questions about the screen.
//
// Nothing here waits for a fixed time before a check: every wait is for a state the game reports
// (a log line, a probe field, an input it has received), under a generous time-out that fails
// the test loudly, naming what did not happen, when it passes.
#pragma once

#include "xsession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace vardello::e2e {

// How long a wait may last before the test fails: far more than the game ever needs, even on a
// machine whose cores are all busy with other work.
constexpr std::chrono::milliseconds patience = std::chrono::seconds(30);

class GameProcess {
public:
    // Starts the game and waits until its ready screen is shown and its window has the keyboard.
    // With `probeFolder` the game is pointed at that folder instead of a private one of its own,
    // and nothing is asked of the probe. With `logReader` (a program and its arguments) the
    // game's standard output is piped into that program instead of the test, and the probe tells
    // when the screen is ready.
    explicit GameProcess(const XSession& x, const QStringList& arguments = {},
                         const QString& probeFolder = {}, const QStringList& logReader = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The X window of the game, once it is mapped.
    const QString& window() const { return _window; }
    QString probeFolder() const;

    // Every line the game wrote to stdout (its log) and to stderr so far.
    const QStringList& lines();
    const QStringList& errorLines();
    // Waits until a line starting with `prefix` appears at index `from` or later; returns its
    // index, or -1 on time-out.
    int waitForLine(const QString& prefix, int from = 0,
                    std::chrono::milliseconds timeout = patience);
    // The same on stderr, for a line that contains `text`.
    int waitForErrorLine(const QString& text, std::chrono::milliseconds timeout = patience);
    int countLines(const QString& prefix);

    // What the probe says about the screen now; with `grab`, also a grab of the window. A probe
    // that does not answer fails the test.
    QJsonObject state();
    QJsonObject state(QImage* grab);
    // Writes the probe's request file as a test of the probe itself would: any bytes.
    void writeRequest(const QByteArray& bytes);

    // Waits until `done(state)` holds; when it does not within the time-out, fails the test
    // naming `what` and showing the last state. Returns the last state either way.
    template <typename Predicate>
    QJsonObject waitFor(const std::string& what, Predicate done,
                        std::chrono::milliseconds timeout = patience);

    bool isRunning() const { return _process.state() != QProcess::NotRunning; }
    // Waits until the program reading the game's output has ended.
    bool waitForLogReaderToEnd(std::chrono::milliseconds timeout = patience);
    bool waitForExit(std::chrono::milliseconds timeout = patience);
    int exitCode() const { return _process.exitCode(); }

private:
    void readOutput();
    void pause();

    QProcess _logReader;
    QProcess _process;
    QTemporaryDir _probe;
    QString _probeFolder;
    QString _window;
    QStringList _lines;
    QStringList _errorLines;
    QByteArray _partial;
    QByteArray _errorPartial;
    int _request = 0;
};

// The centre of a rectangle given as [x, y, width, height] in the window, on the screen.
QPoint screenPoint(const QJsonObject& state, const QJsonArray& rect);
QRect rectOf(const QJsonArray& rect);

template <typename Predicate>
QJsonObject GameProcess::waitFor(const std::string& what, Predicate done,
                                 std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QJsonObject now = state();
    while (!done(now)) {
        if (std::chrono::steady_clock::now() >= deadline || !isRunning()) {
            ADD_FAILURE() << "waited " << timeout.count() << " ms in vain for: " << what
                          << (isRunning() ? "" : " (the game has ended)") << "\nlast state: "
                          << QJsonDocument(now).toJson(QJsonDocument::Compact).toStdString();
            break;
        }
        pause();
        now = state();
    }
    return now;
}

} // namespace vardello::e2e
