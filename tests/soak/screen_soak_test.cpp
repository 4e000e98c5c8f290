// The real game screen under a long, seeded stream of what a player can do, with the screen's
// promises checked after every event. SOAK_EVENTS sets the length, SOAK_SEED replays a stream,
// SOAK_TRACE=1 prints every event as it happens.
#include "game/controller.h"
#include "screen/appshell.h"
#include "screen/boardarea.h"
#include "screen/dropdown.h"
#include "screen/howtoplaydialog.h"
#include "screen/movecountline.h"
#include "screen/myhomepage.h"
#include "screen/pager.h"
#include "screen/solvedoverlay.h"

#include "board/animatedpuzzle.h"
#include "board/boardgeometry.h"
#include "board/renderpuzzle.h"

#include "../support/boardtext.h"
#include "../support/eventloop.h"
#include "../support/screenteardown.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace vardello {
namespace {

using testing::turnEventLoop;
using testing::turnEventLoopUntil;

// Reads through to the game's pictures and watches the order of the reads. A load reads the
// pictures of one folder in ascending key order, one after another, so with one load at a time
// every run of reads that climbs within one folder is one load: more runs than loads started, or
// two reads at once, mean two loads ran together. Other assets (a design's patch descriptions,
// read when its board is shown) are no part of a load and pass unwatched.
class WatchedBundle final : public AssetBundle {
public:
    explicit WatchedBundle(std::shared_ptr<const AssetBundle> inner) : _inner(std::move(inner)) {}
    AssetRead read(const QString& assetName) const override {
        if (!assetName.endsWith(QLatin1String(".png"))) {
            return _inner->read(assetName);
        }
        const int now = ++_inFlight;
        int most = _mostInFlight.load();
        while (now > most && !_mostInFlight.compare_exchange_weak(most, now)) {
        }
        {
            // "assets/images/<folder>/<key>.png"
            const QStringList parts = assetName.split(QLatin1Char('/'));
            const QString folder = parts.value(parts.size() - 2);
            const TileKey key = parts.constLast().section(QLatin1Char('.'), 0, 0).toLongLong();
            const std::lock_guard lock(_mutex);
            if (folder != _lastFolder || key <= _lastKey) {
                ++_runs;
            }
            _lastFolder = folder;
            _lastKey = key;
        }
        AssetRead result = _inner->read(assetName);
        ++_reads;
        --_inFlight;
        return result;
    }
    int inFlight() const { return _inFlight; }
    int mostInFlight() const { return _mostInFlight; }
    int reads() const { return _reads; }
    int runs() const {
        const std::lock_guard lock(_mutex);
        return _runs;
    }

private:
    std::shared_ptr<const AssetBundle> _inner;
    mutable std::atomic<int> _inFlight = 0;
    mutable std::atomic<int> _mostInFlight = 0;
    mutable std::atomic<int> _reads = 0;
    mutable std::mutex _mutex;
    mutable QString _lastFolder;
    mutable TileKey _lastKey = 0;
    mutable int _runs = 0;
};

// The board and the loader write to the debug output on every click and load; thousands of
// them would bury the soak's own report, so standard output goes nowhere while it runs.
// GoogleTest reports failures there too: while it is quiet they go to standard error instead.
class QuietStdout final : public ::testing::EmptyTestEventListener {
public:
    QuietStdout() {
        std::fflush(stdout);
        _saved = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
        ::testing::UnitTest::GetInstance()->listeners().Append(this);
    }
    ~QuietStdout() override {
        ::testing::UnitTest::GetInstance()->listeners().Release(this);
        std::fflush(stdout);
        ::dup2(_saved, STDOUT_FILENO);
        ::close(_saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.failed()) {
            std::fprintf(stderr, "%s:%d: Failure\n%s\n",
                         result.file_name() != nullptr ? result.file_name() : "?",
                         result.line_number(), result.message());
        }
    }

private:
    int _saved;
};

// The offscreen platform says, once per list opened, that it cannot raise windows or grab the
// keyboard as a desktop would; thousands of those notes would hide anything worth reading.
QtMessageHandler platformHandler = nullptr;
void withoutPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.startsWith(QStringLiteral("This plugin does not support"))) {
        platformHandler(type, context, text);
    }
}

std::uint64_t seedFromEnvironment() {
    bool ok = false;
    const std::uint64_t seed = qEnvironmentVariable("SOAK_SEED").toULongLong(&ok);
    if (ok) {
        return seed;
    }
    std::random_device device;
    return (std::uint64_t{device()} << 32) | device();
}

int eventsFromEnvironment() {
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("SOAK_EVENTS", &ok);
    // The sanitizer build is several times slower; its default keeps the run near a minute.
    return ok && events > 0 ? events : VARDELLO_SANITIZED ? 2500 : 4000;
}

// The events of one kind of action, and what the screen showed when they came.
struct KindOfEvent {
    int events = 0;
    int duringSolve = 0;
    int helpOpen = 0;
};

// What the soak did, for the closing report.
struct Tally {
    std::map<std::string, int> actions;
    std::map<std::string, KindOfEvent> kinds;
    // Events of the board's own play (see isBoardPlay) that met the board ready for it: shown, no
    // list open, the help dialog shut.
    int boardPlay = 0;
    int duringSolve = 0;
    int helpOpen = 0;
    int hintsFollowed = 0;
    int solvesWatched = 0;
    int piecesMoved = 0;
    int loads = 0;
    int choices = 0;
    int choicesOfTheCurrentValue = 0;
    int popupsOpened = 0;
    int helpOpened = 0;
    int helpClosed = 0;
    int menusOpened = 0;
    std::array<int, 3> shapes{}; // portrait, landscape, square, counted after each resize
    // Events by what the screen showed when they came: the board ready for play, pictures
    // loading, a drop-down list open, the help dialog up.
    std::map<std::string, int> during;
};

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        setUpApplication(*qApp); // the game's style, font and notification delivery
        platformHandler = qInstallMessageHandler(withoutPlatformNotes);
        clock.start();
        seed = seedFromEnvironment();
        stream.seed(seed);
        bundle = std::make_shared<WatchedBundle>(defaultAssetBundle());
        screen = std::make_unique<MyHomePage>(bundle);
        screen->controller().seedRandom(seed);
        screen->resize(1200, 800);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(turnEventLoopUntil([this] { return screen->windowHandle()->isExposed(); }));
        QObject::connect(&assistant(), &Assistant::solvingChanged, screen.get(),
                         [this](bool solving) { solveStops += solving ? 0 : 1; });
        QObject::connect(screen->boardMenu(), &QMenu::aboutToShow, screen->boardMenu(), [this] {
            QTimer::singleShot(0, screen->boardMenu(), [this] { inBoardMenu(); });
        });
        for (DropDown* list : lists()) {
            QObject::connect(list, &QComboBox::activated, list, [this, list](int index) {
                ++tally.choices;
                if (list->itemText(index) == shownBefore.at(list)) {
                    ++tally.choicesOfTheCurrentValue;
                }
            });
        }
    }

    void TearDown() override {
        testing::takeDownScreen(screen);
        qInstallMessageHandler(platformHandler);
    }

    std::array<DropDown*, 3> lists() const {
        return {screen->levelList(), screen->difficultyList(), screen->designList()};
    }
    MyHomePageState& state() const { return screen->controller(); }
    Assistant& assistant() const { return state().assistant(); }
    QWindow* window() const { return screen->windowHandle(); }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }
    QPoint anywhere() { return {pick(screen->width()), pick(screen->height())}; }
    // A point inside a widget of the screen (or of the help dialog), in window coordinates.
    QPoint inside(const QWidget* widget) {
        const QPoint local(pick(std::max(1, widget->width())), pick(std::max(1, widget->height())));
        const QPoint point = widget->mapTo(screen.get(), local);
        return {std::clamp(point.x(), 0, screen->width() - 1),
                std::clamp(point.y(), 0, screen->height() - 1)};
    }

    void note(std::string text) {
        if (trace) {
            const QWidget* focus = QApplication::focusWidget();
            std::fprintf(stderr,
                         "soak: %d (%lld ms): %s | focus %s, help %s, list %s, %s, %d moves\n",
                         eventIndex, static_cast<long long>(clock.elapsed()), text.c_str(),
                         focus != nullptr ? focus->metaObject()->className() : "none",
                         screen->helpDialog() != nullptr ? "open" : "shut",
                         QApplication::activePopupWidget() != nullptr ? "open" : "shut",
                         state().imagesLoaded() ? "ready" : "loading", state().grid()->moveCt());
        }
        trail.push_back(std::to_string(eventIndex) + ": " + text);
        if (trail.size() > 40) {
            trail.pop_front();
        }
    }

    // --- The player's hands ---------------------------------------------------------------

    // One pointer event as the window system delivers it, at a point in window coordinates.
    // Qt passes it on to whatever is on top there: an open drop-down list takes every press
    // (one outside closes it), the help dialog's shade swallows what falls on it.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
        if (type == QEvent::MouseButtonPress) {
            buttons |= button;
        } else if (type == QEvent::MouseButtonRelease) {
            buttons &= ~Qt::MouseButtons(button);
        }
        timestamp += 20;
        const SolveWatch watch = watchSolve();
        qt_handleMouseEvent(window(), QPointF(at), screen->mapToGlobal(QPointF(at)), buttons,
                            button, type, {}, timestamp);
        if (type == QEvent::MouseButtonPress) {
            expectSolveStopped(watch, "a press");
        }
        settleAndCheck();
    }

    // The pointer over the screen with no button down, as a hand moves while it watches.
    void hover(QPoint at) {
        note("pointer to " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        mouse(QEvent::MouseMove, at);
    }

    // Any press of a button or a key stops Solve where it is, before the press does its own
    // job (which may start it again: S, or "Solve" in the board's menu that a right press opens).
    struct SolveWatch {
        bool solving;
        int stops;
    };
    SolveWatch watchSolve() const { return {assistant().isSolving(), solveStops}; }
    void expectSolveStopped(SolveWatch before, const char* what) {
        if (before.solving && solveStops == before.stops && !failed) {
            fail(std::string(what) + " did not stop Solve");
        }
    }

    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton, bool twice = false) {
        note(std::string(twice ? "double " : "") + "click " + std::to_string(at.x()) + "," +
             std::to_string(at.y()) + (button == Qt::LeftButton ? "" : " (other button)"));
        for (int i = 0; i < (twice ? 2 : 1); ++i) {
            mouse(QEvent::MouseButtonPress, at, button);
            mouse(QEvent::MouseButtonRelease, at, button);
        }
        timestamp += 1000; // the next click is not a double click
    }

    void drag(QPoint from, QPoint to) {
        note("drag " + std::to_string(from.x()) + "," + std::to_string(from.y()) + " to " +
             std::to_string(to.x()) + "," + std::to_string(to.y()));
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        const int steps = 2 + pick(5);
        for (int i = 1; i <= steps; ++i) {
            mouse(QEvent::MouseMove, from + (to - from) * i / steps);
        }
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
        timestamp += 1000;
    }

    // A key press, `repeats` auto-repeats as a held key gives them, and the release.
    void key(Qt::Key code, Qt::KeyboardModifiers modifiers = {}, int repeats = 0) {
        note("key " + QKeySequence(code | modifiers).toString().toStdString() +
             (repeats > 0 ? " held for " + std::to_string(repeats) + " repeats" : ""));
        auto send = [&](QEvent::Type type, bool autoRepeat) {
            QWindow* target = QGuiApplication::focusWindow();
            if (target == nullptr || !target->isVisible()) {
                // The offscreen platform leaves a closed menu the active window; a desktop
                // gives the activation back to the window under it, and its keyboard focus.
                QApplication::setActiveWindow(screen.get());
                target = window();
            }
            const SolveWatch watch = watchSolve();
            qt_handleKeyEvent(target, type, code, modifiers, QString(), autoRepeat);
            if (type == QEvent::KeyPress) {
                expectSolveStopped(watch, "a key");
            }
            settleAndCheck();
        };
        send(QEvent::KeyPress, false);
        for (int i = 0; i < repeats; ++i) {
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        send(QEvent::KeyRelease, false);
    }

    // Straight to the widget under the pointer: QTest has no window-system path for the wheel.
    // A turn over a drop-down changes its choice.
    void wheel(QPoint at) {
        QWidget* target = screen->childAt(at);
        if (target == nullptr || QApplication::activePopupWidget() != nullptr) {
            return;
        }
        const int steps = chance(0.5) ? 120 : -120;
        note("wheel " + std::to_string(steps) + " at " + std::to_string(at.x()) + "," +
             std::to_string(at.y()));
        const QPointF local = target->mapFrom(screen.get(), at);
        QWheelEvent event(local, screen->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, steps),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        const SolveWatch watch = watchSolve();
        QApplication::sendEvent(target, &event);
        expectSolveStopped(watch, "a turn of the wheel");
        settleAndCheck();
    }

    void resize() {
        // Across the three shapes, now and then down to sizes no arrangement was drawn for.
        static constexpr double ratios[] = {0.4, 0.6, 0.8, 1.0, 1.3, 1.6, 1.7, 2.2};
        const double ratio = ratios[pick(std::size(ratios))];
        const int shorter = chance(0.03) ? 1 + pick(200) : 360 + pick(800);
        const QSize size =
            ratio < 1 ? QSize(shorter, int(shorter / ratio)) : QSize(int(shorter * ratio), shorter);
        note("resize " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
        screen->resize(size);
        settleAndCheck();
        ++tally.shapes[static_cast<std::size_t>(screen->orientation())];
    }

    // Lets time pass on the event loop, as between a player's hands: animations run, loads
    // finish, notifications arrive.
    void pass(int ms) {
        QTimer tick;
        tick.start(5);
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    void wait() {
        if (chance(0.3)) {
            waitForTheLoad();
            return;
        }
        const int ms = pick(250);
        note("wait " + std::to_string(ms) + " ms");
        pass(ms);
        settleAndCheck();
    }

    void waitForTheLoad() {
        note("wait for the load");
        if (!turnEventLoopUntil([this] { return !state().isLoadRunning(); }, 60000)) {
            fail("a load did not end within a minute");
        }
        settleAndCheck();
    }

    // A choice in one of the drop-downs: open it and pick an entry (now and then the current
    // one) with the pointer or the keys, as the open list allows.
    void choose() {
        DropDown* list = lists()[static_cast<std::size_t>(pick(3))];
        if (QApplication::activePopupWidget() == nullptr) {
            click(inside(list));
        }
        QWidget* popup = QApplication::activePopupWidget();
        const auto* view = popup != nullptr ? popup->findChild<QAbstractItemView*>() : nullptr;
        if (view == nullptr || view->model()->rowCount() == 0) {
            return; // the list is disabled while pictures load, or a press closed it
        }
        const int rows = view->model()->rowCount();
        const int row = chance(0.3) ? std::max(0, view->currentIndex().row()) : pick(rows);
        if (chance(0.5)) {
            // Down and Up from the highlighted entry, then Return.
            const int from = std::max(0, view->currentIndex().row());
            for (int i = from; i != row; i += row > from ? 1 : -1) {
                key(row > from ? Qt::Key_Down : Qt::Key_Up);
            }
            key(Qt::Key_Return);
        } else {
            // Over the entry first, as a hand does: an open list takes no click until the
            // pointer has moved away from the press that opened it.
            const QRect item = view->visualRect(view->model()->index(row, 0));
            const QPoint at = screen->mapFromGlobal(view->viewport()->mapToGlobal(item.center()));
            note("point at entry " + std::to_string(row));
            mouse(QEvent::MouseMove, at);
            click(at);
        }
    }

    // How to Play: open it, or page, drag and close it once open.
    void help() {
        HowToPlayDialog* dialog = screen->helpDialog();
        if (dialog == nullptr) {
            click(inside(screen->howToPlayButton()));
            return;
        }
        if (dialog->isClosed()) {
            note("watch the help fade");
            turnEventLoopUntil([this] { return screen->helpDialog() == nullptr; }, 2000);
            settleAndCheck();
            return;
        }
        switch (pick(6)) {
        case 0:
            key(chance(0.5) ? Qt::Key_Left : Qt::Key_Right, {}, chance(0.2) ? pick(6) : 0);
            break;
        case 1: {
            const QPoint from = inside(dialog->pager());
            drag(from, from + QPoint(pick(600) - 300, pick(40) - 20));
            break;
        }
        case 2:
            click(inside(dialog->okButton()));
            break;
        case 3:
        case 4: {
            static constexpr Qt::Key closers[] = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter,
                                                  Qt::Key_Space};
            key(closers[pick(4)]);
            break;
        }
        default:
            click(anywhere()); // the shade, the panel or its text
            break;
        }
    }

    // A press on one of the screen's parts: the board's cells, the overlay over its middle,
    // the lists, the buttons, the move count line, the goal, or the margins around them.
    void pressOnAPart() {
        QWidget* parts[] = {
            screen->boardArea(),     screen->boardArea(),        screen->boardArea(),
            screen->boardArea(),     screen->boardArea(),        screen->howToPlayButton(),
            screen->restoreButton(), screen->rescrambleButton(), screen->nextLevelButton(),
            screen->levelList(),     screen->difficultyList(),   screen->designList(),
            screen->moveCountLine(), screen->thumbnail()};
        QWidget* part = parts[pick(std::size(parts))];
        if (part == nullptr) {
            click(anywhere());
        } else if (part == screen->boardArea() && chance(0.1)) {
            click(inside(part), Qt::RightButton); // the board's menu
        } else if (part == screen->boardArea() && chance(0.2)) {
            click(screen->boardArea()->mapTo(screen.get(), screen->boardArea()->rect().center()));
        } else {
            click(inside(part));
        }
    }

    // --- Play on the board -----------------------------------------------------------------

    // The board, when it is there to be played: pictures loaded, no list open, the help shut.
    RenderPuzzle* boardToPlay() const {
        const AnimatedPuzzle* board = screen->boardArea()->board();
        if (board == nullptr || !board->isVisible() || !state().imagesLoaded() ||
            QApplication::activePopupWidget() != nullptr || screen->helpDialog() != nullptr) {
            return nullptr;
        }
        return board->renderPuzzle();
    }

    // The middle of a cell of the board, in window coordinates.
    QPoint centreOf(const RenderPuzzle& board, Point cell) const {
        const Grid& grid = board.shownGrid();
        const QSizeF size(board.size());
        const double side = cellSizeFor(size, grid.colCt(), grid.rowCt());
        const QPointF local = boardOrigin(size, grid.colCt(), grid.rowCt()) +
                              QPointF((cell.x + 0.5) * side, (cell.y + 0.5) * side);
        return board.mapTo(screen.get(), local.toPoint());
    }

    // A click on a cell of the board: mostly a tile in the blank's row or column, which slides
    // its line unless a fixed tile stands between; now and then any cell, the blank included.
    void playATile() {
        const RenderPuzzle* board = boardToPlay();
        if (board == nullptr) {
            pressOnAPart();
            return;
        }
        const Grid& grid = board->shownGrid();
        const Point blank = grid.blankCell();
        Point cell{pick(grid.colCt()), pick(grid.rowCt())};
        if (chance(0.8)) {
            // Another cell of the blank's line: every cell but the blank's, with equal chances.
            if (chance(0.5)) {
                const int x = pick(grid.colCt() - 1);
                cell = Point{x < blank.x ? x : x + 1, blank.y};
            } else {
                const int y = pick(grid.rowCt() - 1);
                cell = Point{blank.x, y < blank.y ? y : y + 1};
            }
        }
        click(centreOf(*board, cell), Qt::LeftButton, chance(0.03));
    }

    // H or the board menu's "Hint", and now and then the press it shows, which must move.
    void hint() {
        if (chance(0.25) && boardToPlay() != nullptr) {
            menuWish = "Hint";
            click(inside(screen->boardArea()), Qt::RightButton);
        } else {
            key(Qt::Key_H);
        }
        QPointer<RenderPuzzle> board = boardToPlay();
        if (board == nullptr || !chance(0.6)) {
            return;
        }
        const auto answered = [&] {
            return board == nullptr || board->isShowingHint() || state().grid()->isSolved();
        };
        if (!waitForTheSolver(answered) || board == nullptr || !board->isShowingHint() ||
            boardToPlay() != board) {
            return;
        }
        const QPoint at = centreOf(*board, *board->hintCell());
        if (!screen->rect().contains(at) || screen->childAt(at) != board) {
            return; // the window is too small to show that cell
        }
        const std::shared_ptr<Grid> grid = state().grid();
        const int movesBefore = grid->moveCt();
        ++tally.hintsFollowed;
        note("follow the hint");
        if (screen->boardArea()->hasFocus() && chance(0.5)) {
            key(chance(0.8) ? Qt::Key_Return : Qt::Key_Enter); // the hinted press from the keys
        } else {
            click(at);
        }
        if (state().grid() == grid && grid->moveCt() == movesBefore) {
            fail("the press a hint showed moved nothing");
        }
    }

    // A question to the solver is answered at once or shows the board busy: waits for the
    // answer while it is busy, up to a few seconds (more under the sanitizers, which slow the
    // search several times). False when none came (the keys went elsewhere, or the search takes
    // longer than a player waits here).
    bool waitForTheSolver(const std::function<bool()>& answered) {
        QElapsedTimer asked;
        asked.start();
        const auto busyAfter = Assistant::busyAfter.count();
        turnEventLoopUntil(
            [&] {
                return answered() || failed ||
                       (asked.elapsed() > busyAfter + 50 && !assistant().isBusy());
            },
            VARDELLO_SANITIZED ? 8000 : 3000);
        return answered() && !failed;
    }

    // S or the board menu's "Solve", then a while of watching it play: the pointer moves, the
    // window is resized, time passes. None of that stops it; the next press or key does. Where
    // it solves the board before the player has seen enough, a new scramble and Solve again.
    void solve() {
        if (boardToPlay() == nullptr) {
            pressOnAPart();
            return;
        }
        int looks = 4 + pick(18);
        for (int round = 0; round < 3 && looks > 0 && boardToPlay() != nullptr; ++round) {
            // A board a move or two from solved leaves little to watch: often a fresh scramble,
            // or where the difficulty scrambles nothing, a few moves of the player's own.
            if ((state().grid()->isSolved() || (round == 0 && chance(0.4))) &&
                screen->rescrambleButton()->isEnabled()) {
                click(inside(screen->rescrambleButton()));
            }
            if (state().grid()->isSolved()) {
                for (int moves = 3 + pick(4); moves > 0 && !failed; --moves) {
                    playATile();
                }
            }
            if (boardToPlay() == nullptr) {
                return;
            }
            if (chance(0.25) && boardToPlay() != nullptr) {
                menuWish = "Solve";
                click(inside(screen->boardArea()), Qt::RightButton);
            } else {
                key(Qt::Key_S);
            }
            // Solve may also have played the one move left and stopped on the solved board.
            if (!waitForTheSolver(
                    [this] { return assistant().isSolving() || state().grid()->isSolved(); }) ||
                !assistant().isSolving()) {
                return;
            }
            ++tally.solvesWatched;
            for (; looks > 0 && assistant().isSolving() && !failed; --looks) {
                pass(5 + pick(15));
                if (chance(0.05)) {
                    resize();
                } else if (chance(0.8)) {
                    hover(anywhere());
                } else {
                    note("watch Solve");
                    settleAndCheck();
                }
            }
        }
    }

    void otherKey() {
        static constexpr Qt::Key keys[] = {
            Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Space,
            Qt::Key_Escape, Qt::Key_Home,    Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown,
            Qt::Key_F4,     Qt::Key_A,       Qt::Key_R,      Qt::Key_5,      Qt::Key_Delete,
            Qt::Key_Menu,   Qt::Key_F10,     Qt::Key_H,      Qt::Key_H,      Qt::Key_S};
        const Qt::Key code = keys[pick(std::size(keys))];
        Qt::KeyboardModifiers modifiers;
        if (chance(0.15) || code == Qt::Key_F10) {
            modifiers = chance(0.5) ? Qt::AltModifier : Qt::ShiftModifier;
        }
        if (chance(0.1)) {
            key(Qt::Key_Down, Qt::AltModifier); // opens a focused drop-down's list
        } else {
            key(code, modifiers, chance(0.1) ? 1 + pick(4) : 0);
        }
    }

    // Undo and redo, from the keys.
    void history() {
        switch (pick(4)) {
        case 0:
        case 1:
            key(Qt::Key_Z, Qt::ControlModifier, chance(0.2) ? 1 + pick(5) : 0);
            break;
        case 2:
            key(Qt::Key_Y, Qt::ControlModifier, chance(0.2) ? 1 + pick(5) : 0);
            break;
        default:
            key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        }
    }

    // The board's menu runs an event loop of its own: what the player does in it happens from
    // inside that loop, and the menu is closed at the end whatever happened.
    void inBoardMenu() {
        QMenu* menu = screen->boardMenu();
        ++tally.menusOpened;
        note("board menu open");
        const QList<QAction*> entries = menu->actions();
        const char* wish = std::exchange(menuWish, nullptr);
        if (wish != nullptr) {
            for (QAction* entry : entries) {
                if (entry->text() == QLatin1String(wish) && entry->isEnabled()) {
                    note(std::string("menu entry ") + wish);
                    QTest::mouseClick(menu, Qt::LeftButton, {},
                                      menu->actionGeometry(entry).center());
                    break;
                }
            }
            if (menu->isVisible()) {
                menu->close();
            }
            return;
        }
        switch (pick(3)) {
        case 0:
            QTest::keyClick(menu, Qt::Key_Escape);
            break;
        case 1:
            for (int down = pick(3); down >= 0; --down) {
                QTest::keyClick(menu, Qt::Key_Down);
            }
            QTest::keyClick(menu, Qt::Key_Return);
            break;
        default: {
            QAction* entry = entries[pick(static_cast<int>(entries.size()))];
            note(std::string("menu entry ") + entry->text().toStdString());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            break;
        }
        }
        if (menu->isVisible()) {
            menu->close(); // a disabled entry leaves it open
        }
    }

    void act() {
        static constexpr Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        // Most of the stream is play on the board; the rest of the screen, How to Play, new
        // games and resizes come now and then, as they do from a player.
        struct Action {
            const char* name;
            int weight;
        };
        static constexpr Action actions[] = {{"play a tile", 40},
                                             {"arrow key", 24},
                                             {"line move", 7},
                                             {"undo or redo", 9},
                                             {"hint", 7},
                                             {"solve", 4},
                                             {"press anywhere", 3},
                                             {"press on a part", 5},
                                             {"other key", 3},
                                             {"choose", 3},
                                             {"help", 1},
                                             {"drag", 1},
                                             {"wheel", 1},
                                             {"resize", 3},
                                             {"wait", 2}};
        static constexpr std::size_t helpAction = 10;
        int total = 0;
        for (const Action& a : actions) {
            total += a.weight;
        }
        // A player who chose a new game mostly waits for its board before playing on.
        if (state().isLoadRunning() && chance(0.6)) {
            kind = "wait";
            ++tally.actions[kind];
            waitForTheLoad();
            return;
        }
        int draw = pick(total);
        std::size_t which = 0;
        while (draw >= actions[which].weight) {
            draw -= actions[which].weight;
            ++which;
        }
        if (screen->helpDialog() != nullptr && chance(0.75)) {
            which = helpAction; // a player facing the help pages mostly reads, pages and closes
        }
        kind = actions[which].name;
        ++tally.actions[kind];
        switch (which) {
        case 0:
            playATile();
            break;
        case 1:
            key(arrows[pick(4)], {}, chance(0.2) ? 1 + pick(6) : 0);
            break;
        case 2:
            // Shift with an arrow slides the whole line on that side of the blank.
            key(arrows[pick(4)], Qt::ShiftModifier, chance(0.1) ? 1 + pick(3) : 0);
            break;
        case 3:
            history();
            break;
        case 4:
            hint();
            break;
        case 5:
            solve();
            break;
        case 6:
            click(anywhere(), chance(0.1) ? Qt::RightButton : Qt::LeftButton, chance(0.05));
            break;
        case 7:
            pressOnAPart();
            break;
        case 8:
            otherKey();
            break;
        case 9:
            choose();
            break;
        case helpAction:
            help();
            break;
        case 11:
            drag(anywhere(), anywhere());
            break;
        case 12:
            wheel(anywhere());
            break;
        case 13:
            resize();
            break;
        default:
            wait();
            break;
        }
    }

    // --- The promises, after every event -----------------------------------------------------

    // What must agree once the events already due have run; empty when all is well.
    std::string disagreements() const {
        std::ostringstream out;
        const MyHomePageState& game = state();
        const bool loaded = game.imagesLoaded();
        const Grid& grid = *game.grid();
        if (screen->moveCountLine()->text() != moveCountText(grid)) {
            out << "move count line says \"" << screen->moveCountLine()->text().toStdString()
                << "\", the grid says \"" << moveCountText(grid).toStdString() << "\"\n";
        }
        struct Control {
            const char* name;
            const QWidget* widget;
            bool enabled;
        };
        const Control controls[] = {
            {"level list", screen->levelList(), loaded},
            {"difficulty list", screen->difficultyList(), loaded},
            {"design list", screen->designList(), loaded},
            {"How to Play", screen->howToPlayButton(), true},
            {"Restore", screen->restoreButton(), loaded},
            {"Rescramble", screen->rescrambleButton(),
             loaded && &game.difficulty() != &Difficulty::Solved},
            {"Next Level", screen->nextLevelButton(), loaded && game.hasNextLevel()},
        };
        for (const Control& c : controls) {
            if (c.widget->isEnabled() != c.enabled) {
                out << c.name << (c.enabled ? " is disabled" : " is enabled") << " while "
                    << (loaded ? "ready" : "loading") << "\n";
            }
        }
        const std::string shown[] = {game.selectedWireframeKey(),
                                     std::string(game.difficulty().name()),
                                     game.selectedDesignKey()};
        for (std::size_t i = 0; i < 3; ++i) {
            if (lists()[i]->currentText().toStdString() != shown[i]) {
                out << "a list shows \"" << lists()[i]->currentText().toStdString()
                    << "\", the game has \"" << shown[i] << "\"\n";
            }
        }
        const double overlay = loaded && grid.isSolved() ? 1.0 : 0.0;
        if (screen->boardArea()->overlay()->targetOpacity() != overlay) {
            out << "\"Solved!\" is " << (overlay > 0 ? "not shown" : "shown") << " on a "
                << (grid.isSolved() ? "solved" : "scrambled") << " board\n";
        }
        const AnimatedPuzzle* board = screen->boardArea()->board();
        if (loaded != (board != nullptr)) {
            out << (loaded ? "no board although the pictures are loaded"
                           : "a board while the pictures load")
                << "\n";
        } else if (board != nullptr && &board->renderPuzzle()->shownGrid() != &grid) {
            out << "the board shows another grid than the game's\n";
        }
        const Game& played = *game.game();
        if (played.grid() != game.grid()) {
            out << "the game in play has another grid than the working grid\n";
        }
        if (static_cast<std::size_t>(grid.moveCt()) != played.movesToUndo()) {
            out << "the count says " << grid.moveCt() << " moves, the history holds "
                << played.movesToUndo() << "\n";
        }
        if (screen->undoAction()->isEnabled() != game.canUndo() ||
            screen->redoAction()->isEnabled() != game.canRedo() ||
            screen->hintAction()->isEnabled() != game.assistant().canHint() ||
            screen->solveAction()->isEnabled() != game.assistant().canSolve()) {
            out << "a command of the board's menu is offered where it cannot apply, or not where "
                   "it can\n";
        }
        if (game.assistant().isSolving() && (!loaded || grid.isSolved())) {
            out << "Solve goes on " << (loaded ? "on a solved board" : "while pictures load")
                << "\n";
        }
        if (!game.isLoadRunning() && bundle->inFlight() != 0) {
            out << "a picture is being read with no load running\n";
        }
        return out.str();
    }

    void settleAndCheck() {
        if (failed) {
            return;
        }
        ++eventIndex;
        turnEventLoop(3);
        // A load that ended in the last round has asked for a rebuild that has not run yet:
        // give what is already due a moment before calling a difference a fault.
        turnEventLoopUntil([this] { return disagreements().empty(); }, 5000);
        const std::string problems = disagreements();
        if (!problems.empty()) {
            fail(problems);
            return;
        }
        if (bundle->mostInFlight() > 1 || bundle->runs() > state().loadsStarted()) {
            fail("two loads ran together: " + std::to_string(bundle->runs()) +
                 " runs of reads for " + std::to_string(state().loadsStarted()) +
                 " loads, at most " + std::to_string(bundle->mostInFlight()) + " reads at once");
            return;
        }
        const MyHomePageState& game = state();
        testing::expectInvariants(*game.grid());
        testing::expectInvariants(*game.restoreScramblingGrid());
        testing::expectInvariants(*game.immutableGrid());
        EXPECT_TRUE(game.immutableGrid()->isSolved());
        EXPECT_EQ(game.immutableGrid()->moveCt(), 0);
        if (::testing::Test::HasFailure()) {
            fail("the grid broke a rule (see above)");
            return;
        }

        // The report's figures.
        if (game.grid() == lastGrid) {
            tally.piecesMoved += std::max(0, game.grid()->moveCt() - lastMoveCt);
        }
        lastGrid = game.grid();
        lastMoveCt = game.grid()->moveCt();
        tally.loads = game.loadsStarted();
        const bool popup = QApplication::activePopupWidget() != nullptr;
        ++tally.during[popup                             ? "a list open"
                       : game.assistant().isSolving()    ? "Solve playing"
                       : screen->helpDialog() != nullptr ? "help"
                       : !game.imagesLoaded()            ? "loading"
                       : screen->boardArea()->hasFocus() ? "play, board focused"
                                                         : "play, focus elsewhere"];
        tally.popupsOpened += popup && !popupOpen ? 1 : 0;
        popupOpen = popup;
        const bool helpOpen = screen->helpDialog() != nullptr;
        KindOfEvent& ofKind = tally.kinds[kind];
        ++ofKind.events;
        ofKind.duringSolve += game.assistant().isSolving() ? 1 : 0;
        ofKind.helpOpen += helpOpen ? 1 : 0;
        tally.duringSolve += game.assistant().isSolving() ? 1 : 0;
        tally.helpOpen += helpOpen ? 1 : 0;
        tally.boardPlay += isBoardPlay(kind) && boardToPlay() != nullptr ? 1 : 0;
        tally.helpOpened += helpOpen && !helpWasOpen ? 1 : 0;
        tally.helpClosed += !helpOpen && helpWasOpen ? 1 : 0;
        helpWasOpen = helpOpen;
        for (DropDown* list : lists()) {
            shownBefore[list] = list->currentText();
        }
    }

    // The kinds of action that play on the board itself.
    static bool isBoardPlay(const std::string& kind) {
        return kind == "play a tile" || kind == "arrow key" || kind == "line move" ||
               kind == "undo or redo" || kind == "hint";
    }

    void fail(const std::string& what) {
        failed = true;
        std::string story;
        for (const std::string& line : trail) {
            story += "    " + line + "\n";
        }
        ADD_FAILURE() << "after event " << eventIndex << ": " << what
                      << "\n  replay with SOAK_SEED=" << seed << " SOAK_EVENTS=" << eventIndex
                      << "\n  the last events:\n"
                      << story;
    }

    std::uint64_t seed = 0;
    bool trace = qEnvironmentVariableIsSet("SOAK_TRACE"); // every event as it happens
    QElapsedTimer clock;                                  // since the start, for the trace
    // One number of the stream per action seeds that action's own draws: an action that meets
    // the screen in another state (a load finished sooner) draws differently, but the actions
    // after it stay the same, so a seed replays the same stream of actions.
    std::mt19937_64 stream;
    std::mt19937_64 random;
    std::shared_ptr<WatchedBundle> bundle;
    std::unique_ptr<MyHomePage> screen;
    int eventIndex = 0;
    bool failed = false;
    std::deque<std::string> trail;
    Tally tally;
    std::shared_ptr<Grid> lastGrid;
    int lastMoveCt = 0;
    bool popupOpen = false;
    bool helpWasOpen = false;
    std::map<const QWidget*, QString> shownBefore;
    int solveStops = 0;             // how often Solve has stopped, for any reason
    const char* menuWish = nullptr; // the entry the next board menu is opened for, if any
    std::string kind = "start";     // the kind of action the events come from
    Qt::MouseButtons buttons;
    int timestamp = 0;
};

TEST_F(Soak, EveryEventKeepsTheScreenTrue) {
    const int events = eventsFromEnvironment();
    std::fprintf(stderr, "soak: seed %llu, %d events (replay: SOAK_SEED=%llu SOAK_EVENTS=%d)\n",
                 static_cast<unsigned long long>(seed), events,
                 static_cast<unsigned long long>(seed), events);
    const auto start = std::chrono::steady_clock::now();
    {
        QuietStdout quiet;
        while (eventIndex < events && !failed) {
            random.seed(stream());
            act();
            // Most of a player's events come a moment apart, some in a quick burst.
            if (chance(0.3)) {
                pass(pick(20));
            }
        }
        // Whatever was under way finishes cleanly.
        if (!failed) {
            turnEventLoopUntil([this] { return !state().isLoadRunning(); }, 60000);
            settleAndCheck();
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::fprintf(stderr, "soak: %d events in %.1f s (%.0f/s)\n", eventIndex, seconds,
                 eventIndex / seconds);
    std::string actions;
    for (const auto& [name, count] : tally.actions) {
        actions += " " + name + " " + std::to_string(count) + ",";
    }
    std::fprintf(stderr, "soak: actions:%s\n", actions.c_str());
    std::fprintf(stderr,
                 "soak: %d pieces moved, %d loads, %d pictures read, %d choices (%d of the "
                 "current value), %d lists opened, help opened %d and closed %d times, board "
                 "menu opened %d times\n",
                 tally.piecesMoved, tally.loads, bundle->reads(), tally.choices,
                 tally.choicesOfTheCurrentValue, tally.popupsOpened, tally.helpOpened,
                 tally.helpClosed, tally.menusOpened);
    std::string during;
    for (const auto& [name, count] : tally.during) {
        during += " " + name + " " + std::to_string(count) + ",";
    }
    std::fprintf(stderr, "soak: events during:%s\n", during.c_str());
    std::fprintf(stderr, "soak: shapes after resizes: %d portrait, %d landscape, %d square\n",
                 tally.shapes[0], tally.shapes[1], tally.shapes[2]);

    // The mix: what the events were, and what the screen showed when they came.
    int all = 0;
    for (const auto& [name, ofKind] : tally.kinds) {
        all += ofKind.events;
    }
    const auto share = [](int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; };
    std::fprintf(stderr, "soak: mix of %d events: kind, events, share, during Solve, help open\n",
                 all);
    for (const auto& [name, ofKind] : tally.kinds) {
        std::fprintf(stderr, "soak:   %-16s %6d %5.1f %% %5.1f %% %5.1f %%\n", name.c_str(),
                     ofKind.events, share(ofKind.events, all),
                     share(ofKind.duringSolve, ofKind.events),
                     share(ofKind.helpOpen, ofKind.events));
    }
    const double boardPlay = share(tally.boardPlay, all);
    const double duringSolve = share(tally.duringSolve, all);
    const double helpOpen = share(tally.helpOpen, all);
    std::fprintf(stderr,
                 "soak: %.1f %% board play, %.1f %% during Solve (%d watched), %.1f %% with help "
                 "open; %d pieces moved, %d picture loads, %d hints followed\n",
                 boardPlay, duringSolve, tally.solvesWatched, helpOpen, tally.piecesMoved,
                 tally.loads, tally.hintsFollowed);

    // A stream long enough to have a mix plays mostly on the board, watches Solve now and then
    // and reads the help only for a while: a change to the stream that loses that fails here.
    // Under the sanitizers the solver is several times slower and answers fewer of the player's
    // questions while the player waits: Solve plays for a smaller share there.
    if (!failed && eventIndex >= 2000) {
        EXPECT_GE(boardPlay, 50.0) << "most events play on the board";
        EXPECT_GE(duringSolve, VARDELLO_SANITIZED ? 3.0 : 5.0)
            << "Solve plays for a share of the events";
        EXPECT_LE(helpOpen, 20.0) << "the help dialog is open for a minority of the events";
        EXPECT_GE(tally.piecesMoved, 5 * tally.loads) << "pieces move far more often than "
                                                         "pictures load";
    }
}

} // namespace
} // namespace vardello
