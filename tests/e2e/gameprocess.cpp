// The game process of the end-to-end tests.
#include "gameprocess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vardello::e2e {

GameProcess::GameProcess(const XSession& x, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), x.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("VARDELLO_PROBE_DIR"), _probe.path());
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    _process.setProcessEnvironment(environment);
    _process.setProcessChannelMode(QProcess::SeparateChannels);
    _process.setReadChannel(QProcess::StandardOutput);
    XSession::endWithTheTest(_process);
    _process.start(QStringLiteral(VARDELLO_GAME), arguments);
    if (!_process.waitForStarted(5000)) {
        throw std::runtime_error("the game did not start");
    }
    _window = x.xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                         QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                         QString::number(_process.processId())})
                  .split(u'\n')
                  .value(0);
    if (waitForLine(QStringLiteral("createRenderObject(.) invoked @")) < 0) {
        throw std::runtime_error("the game never showed its ready screen");
    }
    // With no window manager the keyboard goes where the X focus is: on the game's window.
    x.focusWindow(_window);
    settle();
}

GameProcess::~GameProcess() {
    if (_process.state() != QProcess::NotRunning) {
        _process.kill();
        _process.waitForFinished(5000);
    }
}

void GameProcess::readOutput() {
    _process.waitForReadyRead(0);
    _partial += _process.readAllStandardOutput();
    _process.readAllStandardError(); // the game's warnings, if any, are not the test's business
    qsizetype end = 0;
    while ((end = _partial.indexOf('\n')) >= 0) {
        _lines << QString::fromUtf8(_partial.left(end));
        _partial.remove(0, end + 1);
    }
}

const QStringList& GameProcess::lines() {
    readOutput();
    return _lines;
}

int GameProcess::waitForLine(const QString& prefix, int from, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        readOutput();
        for (int i = from; i < _lines.size(); ++i) {
            if (_lines[i].startsWith(prefix)) {
                return i;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline ||
            _process.state() == QProcess::NotRunning) {
            return -1;
        }
        _process.waitForReadyRead(50);
    }
}

int GameProcess::countLines(const QString& prefix) {
    readOutput();
    int count = 0;
    for (const QString& line : _lines) {
        count += line.startsWith(prefix) ? 1 : 0;
    }
    return count;
}

QJsonObject GameProcess::state() {
    return state(nullptr);
}

QJsonObject GameProcess::state(QImage* grab) {
    const int id = ++_request;
    QSaveFile request(_probe.filePath(QStringLiteral("request")));
    if (!request.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write the probe's request";
        return {};
    }
    request.write(QStringLiteral("%1%2\n").arg(id).arg(grab ? " grab" : "").toUtf8());
    request.commit();
    const QString answer = _probe.filePath(QStringLiteral("state-%1.json").arg(id));
    for (int tries = 0; tries < 500 && !QFile::exists(answer); ++tries) {
        readOutput();
        QThread::msleep(10);
    }
    QFile file(answer);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the game's probe did not answer";
        return {};
    }
    if (grab != nullptr) {
        grab->load(_probe.filePath(QStringLiteral("grab-%1.png").arg(id)));
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

void GameProcess::settle(std::chrono::milliseconds pause) {
    QThread::msleep(static_cast<unsigned long>(pause.count()));
    readOutput();
}

bool GameProcess::waitForExit(std::chrono::milliseconds timeout) {
    return _process.state() == QProcess::NotRunning ||
           _process.waitForFinished(static_cast<int>(timeout.count()));
}

QRect rectOf(const QJsonArray& rect) {
    return {rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt()};
}

QPoint screenPoint(const QJsonObject& state, const QJsonArray& rect) {
    const QRect window = rectOf(state["window"].toArray());
    return window.topLeft() + rectOf(rect).center();
}

} // namespace vardello::e2e
