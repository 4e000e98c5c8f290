// The game process of the end-to-end tests.
#include "gameprocess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSaveFile>

#include <stdexcept>

namespace vardello::e2e {

// Returns only once the game has a visible window and is ready, and throws when a process does not
// start or the ready line never comes. The initialiser reads _probe.path(), so _probe must be
// declared before _probeFolder in the class.
GameProcess::GameProcess(const XSession& x, const QStringList& arguments,
                         const QString& probeFolder, const QStringList& logReader)
    : _probeFolder(probeFolder.isEmpty() ? _probe.path() : probeFolder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), x.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("VARDELLO_PROBE_DIR"), _probeFolder);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    _process.setProcessEnvironment(environment);
    _process.setProcessChannelMode(QProcess::SeparateChannels);
    _process.setReadChannel(QProcess::StandardOutput);
    XSession::endWithTheTest(_process);
    if (!logReader.isEmpty()) {
        XSession::endWithTheTest(_logReader);
        // The pipe has to be set up before the game starts. From then on the game's standard
        // output goes to the reader, so _lines stays empty and waitForLine() finds nothing.
        _process.setStandardOutputProcess(&_logReader);
        _logReader.start(logReader.front(), logReader.mid(1));
        if (!_logReader.waitForStarted(static_cast<int>(patience.count()))) {
            throw std::runtime_error("the game's log reader did not start");
        }
    }
    _process.start(QStringLiteral(VARDELLO_GAME), arguments);
    if (!_process.waitForStarted(static_cast<int>(patience.count()))) {
        throw std::runtime_error("the game did not start");
    }
    // --sync makes xdotool wait until a matching window exists. It prints one id per line, and the
    // first is kept.
    _window = x.xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                         QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                         QString::number(_process.processId())})
                  .split(u'\n')
                  .value(0);
    // With a log reader the ready line cannot be seen here, so readiness is asked of the probe
    // instead.
    if (!logReader.isEmpty()) {
        waitFor("the ready screen", [](const QJsonObject& s) { return s["loaded"].toBool(); });
    } else if (waitForLine(QStringLiteral("createRenderObject(.) invoked @")) < 0) {
        throw std::runtime_error("the game never showed its ready screen");
    }
    // With no window manager the keyboard goes where the X focus is: on the game's window.
    x.focusWindow(_window);
    // With a folder named by the caller this wait is skipped, so the caller cannot assume that the
    // window is active yet.
    if (probeFolder.isEmpty()) {
        waitFor("the game's window to be active",
                [](const QJsonObject& s) { return s["active"].toBool(); });
    }
}

GameProcess::~GameProcess() {
    // The game goes first, then its reader. A reader that was never started is NotRunning and is
    // passed over.
    for (QProcess* process : {&_process, &_logReader}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

QString GameProcess::probeFolder() const {
    return _probeFolder;
}

void GameProcess::readOutput() {
    // Takes in what the pipes hold without blocking, as no event loop need be running to do it.
    _process.waitForReadyRead(0);
    // Moves whole lines out and leaves an unfinished tail for the next read: "ab\ncd" yields "ab"
    // and keeps "cd", and a later "e\n" completes "cde". Decoding only whole lines also keeps a
    // UTF-8 character cut between two reads intact.
    const auto split = [](QByteArray& partial, QStringList& lines) {
        qsizetype end = 0;
        while ((end = partial.indexOf('\n')) >= 0) {
            lines << QString::fromUtf8(partial.left(end));
            partial.remove(0, end + 1);
        }
    };
    _partial += _process.readAllStandardOutput();
    _errorPartial += _process.readAllStandardError();
    split(_partial, _lines);
    split(_errorPartial, _errorLines);
}

void GameProcess::pause() {
    // A short turn for the game; the output is read meanwhile, so its pipes never fill.
    _process.waitForReadyRead(20);
    readOutput();
}

// The reference is to the live list, which later calls extend. Lines are only appended, so an
// index stays valid.
const QStringList& GameProcess::lines() {
    readOutput();
    return _lines;
}

const QStringList& GameProcess::errorLines() {
    readOutput();
    return _errorLines;
}

// Returns the index of the first match at or after from, or -1. After a match at 4, pass 5 to wait
// for the next one. The lines are searched before the deadline is checked, so a zero timeout still
// looks once.
int GameProcess::waitForLine(const QString& prefix, int from, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        readOutput();
        for (int i = from; i < _lines.size(); ++i) {
            if (_lines[i].startsWith(prefix)) {
                return i;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline || !isRunning()) {
            return -1;
        }
        pause();
    }
}

// Matches the text anywhere in a line and searches from the first line each time, so an old
// message satisfies it too.
int GameProcess::waitForErrorLine(const QString& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        readOutput();
        for (int i = 0; i < _errorLines.size(); ++i) {
            if (_errorLines[i].contains(text)) {
                return i;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline || !isRunning()) {
            return -1;
        }
        pause();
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

void GameProcess::writeRequest(const QByteArray& bytes) {
    // Renamed into place whole, so the probe never reads half a request.
    QSaveFile request(QDir(_probeFolder).filePath(QStringLiteral("request")));
    if (!request.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write the probe's request";
        return;
    }
    request.write(bytes);
    request.commit();
}

// Each request gets a new number, and the answer is awaited under that number: request 7 with a
// grab writes "7 grab" and waits for state-7.json. An earlier answer left in the folder is
// therefore not mistaken for this one. On failure the test is marked failed and the object is
// empty, so its flags read as false.
QJsonObject GameProcess::state(QImage* grab) {
    const int id = ++_request;
    writeRequest(QStringLiteral("%1%2\n").arg(id).arg(grab ? " grab" : "").toUtf8());
    const QDir folder(_probeFolder);
    const QString answer = folder.filePath(QStringLiteral("state-%1.json").arg(id));
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!QFile::exists(answer) && isRunning() && std::chrono::steady_clock::now() < deadline) {
        pause();
    }
    QFile file(answer);
    // Opening the file decides the outcome, not how the loop ended, so an answer that arrives
    // right at the deadline still counts.
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the game's probe did not answer request " << id
                      << (isRunning() ? "" : ": the game has ended");
        return {};
    }
    // This relies on the picture being complete before the state file appears, since only the
    // state file is waited for.
    if (grab != nullptr) {
        grab->load(folder.filePath(QStringLiteral("grab-%1.png").arg(id)));
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The state is checked first because waitForFinished() returns false for a process that has
// already ended. It is also true when no reader was started.
bool GameProcess::waitForLogReaderToEnd(std::chrono::milliseconds timeout) {
    return _logReader.state() == QProcess::NotRunning ||
           _logReader.waitForFinished(static_cast<int>(timeout.count()));
}

bool GameProcess::waitForExit(std::chrono::milliseconds timeout) {
    return _process.state() == QProcess::NotRunning ||
           _process.waitForFinished(static_cast<int>(timeout.count()));
}

// The order is x, y, width, height. A missing or non-numeric element becomes 0.
QRect rectOf(const QJsonArray& rect) {
    return {rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt()};
}

// The rect is relative to the window's top left corner. With a window at [100, 50, 800, 600], the
// rect [10, 20, 30, 40] has its centre at (24, 39), as QRect rounds down, which gives (124, 89) on
// the screen.
QPoint screenPoint(const QJsonObject& state, const QJsonArray& rect) {
    const QRect window = rectOf(state["window"].toArray());
    return window.topLeft() + rectOf(rect).center();
}

} // namespace vardello::e2e
