// The game in a real X server, played through the server's own input the way a player does:
// clicks, keys, the wheel and window resizes, with what the display shows read back as pixels.
// Every check waits for the state it needs (a probe field, a log line, the display's pixels),
// never for a fixed time, so a busy machine makes the suite slower, not flaky.
#include "gameprocess.h"
#include "xsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace vardello::e2e {
namespace {

using namespace std::chrono_literals;

// The game's Orientation values, in their declared order.
constexpr int portrait = 0;
constexpr int landscape = 1;
constexpr int square = 2;

const QString ready = QStringLiteral("createRenderObject(.) invoked @");
const QString tapLine = QStringLiteral("tap down at (");
const QRgb blue = 0xFF2196F3; // the theme's primary blue: the focus ring and frames

struct Shape {
    const char* name;
    int width;
    int height;
    int orientation;
};
const Shape shapes[] = {
    {"landscape", 1600, 900, landscape},
    {"square", 1000, 1000, square},
    {"portrait", 800, 1200, portrait},
};

// Where the screenshots go: VARDELLO_E2E_SHOTS, or a folder beside the test program.
QString shotPath(const QString& name) {
    QString folder = qEnvironmentVariable("VARDELLO_E2E_SHOTS");
    if (folder.isEmpty()) {
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/shots");
    }
    QDir().mkpath(folder);
    return folder + u'/' + name + QStringLiteral(".png");
}

QString focusOf(const QJsonObject& state) {
    return state["focus"].toString();
}

bool isColour(QRgb pixel, QRgb expected, int tolerance = 3) {
    return std::abs(qRed(pixel) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

// The share of a rectangle's pixels in one colour.
double shareOf(const QImage& image, const QRect& rect, QRgb colour) {
    int hits = 0;
    int all = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 2) {
        for (int x = rect.left(); x <= rect.right(); x += 2) {
            hits += isColour(image.pixel(x, y), colour) ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0.0 : double(hits) / all;
}

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.width() * a.height() + 1;
    }
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += isColour(a.pixel(x, y), b.pixel(x, y), 2) ? 0 : 1;
        }
    }
    return differing;
}

// How many pixels deep, from each side's middle inwards, a rectangle's edge is in one colour:
// the thinnest of the four sides.
int edgeDepth(const QImage& image, const QRect& rect, QRgb colour) {
    const QPoint centre = rect.center();
    const struct {
        QPoint start;
        QPoint step;
    } sides[] = {{QPoint(rect.left(), centre.y()), QPoint(1, 0)},
                 {QPoint(rect.right(), centre.y()), QPoint(-1, 0)},
                 {QPoint(centre.x(), rect.top()), QPoint(0, 1)},
                 {QPoint(centre.x(), rect.bottom()), QPoint(0, -1)}};
    int thinnest = rect.width() + rect.height();
    for (const auto& side : sides) {
        int depth = 0;
        while (depth < 20 && image.valid(side.start + depth * side.step) &&
               isColour(image.pixel(side.start + depth * side.step), colour, 12)) {
            ++depth;
        }
        thinnest = std::min(thinnest, depth);
    }
    return thinnest;
}

// The player's hands on one game: each input is handed to the X server and then waited for until
// the game has received it (the probe counts the inputs its windows get).
class Hands {
public:
    Hands(const XSession& x, GameProcess& game) : _x(x), _game(game) {}

    // A key that closes an open list is the exception: its release may be sent to the list's
    // window while the list is closing, and be dropped with it. Those keys are followed by a
    // wait for what they do (the list gone, a new game) instead.
    void press(const QString& key) {
        const int seen = count("keys");
        _x.key(key);
        wait("keys", seen + 1, "the key " + key.toStdString());
    }
    void click(QPoint at) {
        const int seen = count("buttons");
        _x.click(at.x(), at.y());
        wait("buttons", seen + 1, "a click");
    }
    // The wheel's steps, then a Shift key as a marker: input reaches the game in the order it
    // was sent, so once the marker is in, so are the steps.
    void wheel(QPoint at, int steps, bool down) {
        _x.wheel(at.x(), at.y(), steps, down);
        press(QStringLiteral("shift"));
    }

private:
    int count(const char* kind) { return _game.state()["inputs"].toObject()[kind].toInt(); }
    void wait(const char* kind, int count, const std::string& what) {
        _game.waitFor(what + " to reach the game", [&](const QJsonObject& s) {
            return s["inputs"].toObject()[kind].toInt() >= count;
        });
    }

    const XSession& _x;
    GameProcess& _game;
};

class RealWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { x = std::make_unique<XSession>(2000, 1300); }
    static void TearDownTestSuite() { x.reset(); }

    void SetUp() override {
        game = std::make_unique<GameProcess>(*x);
        hands = std::make_unique<Hands>(*x, *game);
    }
    void TearDown() override {
        hands.reset();
        game.reset();
    }

    QJsonObject resizeTo(int width, int height) {
        x->resizeWindow(game->window(), width, height);
        return game->waitFor("the window to be " + std::to_string(width) + " × " +
                                 std::to_string(height),
                             [&](const QJsonObject& s) {
                                 const QRect window = rectOf(s["window"].toArray());
                                 return window.width() == width && window.height() == height &&
                                        s["board"].toObject()["visible"].toBool();
                             });
    }

    void press(const QString& key) { hands->press(key); }
    void click(QPoint at) { hands->click(at); }

    // How to Play open, its fade-in over; and gone again.
    QJsonObject helpOpen() {
        return game->waitFor("How to Play to be open and still", [](const QJsonObject& s) {
            return s.contains("help") && !s["help"].toObject()["fading"].toBool();
        });
    }
    QJsonObject helpGone() {
        return game->waitFor("How to Play to be gone",
                             [](const QJsonObject& s) { return !s.contains("help"); });
    }
    // A new game's pictures loaded and the board holding the keyboard again.
    QJsonObject readyWithBoardFocus() {
        return game->waitFor(
            "the new game's board to be shown with the keyboard",
            [](const QJsonObject& s) { return s["loaded"].toBool() && focusOf(s) == "boardArea"; });
    }
    QJsonObject tabTo(const QString& name) {
        QJsonObject state = game->state();
        for (int i = 0; i < 10 && focusOf(state) != name; ++i) {
            press(QStringLiteral("Tab"));
            state = game->state();
        }
        EXPECT_EQ(focusOf(state), name);
        return state;
    }

    // Waits until the display's pixels in `area` pass `shows`; fails naming `what` when they do
    // not within the time-out. Returns the last picture.
    template <typename Predicate>
    QImage waitForDisplay(const std::string& what, const QRect& area, Predicate shows) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        QImage image = x->screenshot(area);
        while (!shows(image)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "the display never showed " << what;
                break;
            }
            game->lines(); // keeps the game's output flowing
            QThread::msleep(20);
            image = x->screenshot(area);
        }
        return image;
    }

    static std::unique_ptr<XSession> x;
    std::unique_ptr<GameProcess> game;
    std::unique_ptr<Hands> hands;
};

std::unique_ptr<XSession> RealWindow::x;

TEST_F(RealWindow, ClicksOnCellsLogTheirCellInEveryArrangement) {
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QJsonObject state = resizeTo(shape.width, shape.height);
        ASSERT_EQ(state["orientation"].toInt(), shape.orientation);
        x->screenshot().save(shotPath(QStringLiteral("screen-%1").arg(shape.name)));

        const QJsonObject board = state["board"].toObject();
        const int colCt = board["colCt"].toInt();
        const int rowCt = board["rowCt"].toInt();
        const QRect rect = rectOf(board["rect"].toArray());
        const QPoint window = rectOf(state["window"].toArray()).topLeft();
        const double cell = std::min(double(rect.width()) / colCt, double(rect.height()) / rowCt);
        const QPointF origin(rect.x() + (rect.width() - cell * colCt) / 2,
                             rect.y() + (rect.height() - cell * rowCt) / 2);
        for (const QPoint target : {QPoint(0, 0), QPoint(colCt - 1, rowCt - 1), QPoint(1, 0)}) {
            const int from = static_cast<int>(game->lines().size());
            const QPointF centre =
                origin + QPointF((target.x() + 0.5) * cell, (target.y() + 0.5) * cell);
            click(QPoint(window.x() + qRound(centre.x()), window.y() + qRound(centre.y())));
            const int tap = game->waitForLine(tapLine, from);
            ASSERT_GE(tap, 0) << "no tap logged for cell " << target.x() << "," << target.y();
            ASSERT_GT(game->lines().size(), tap + 1);
            EXPECT_EQ(game->lines()[tap + 1],
                      QStringLiteral("(%1, %2)").arg(target.x()).arg(target.y()));
            // The next click lands on a board at rest, as a player's would.
            game->waitFor("the board's move to end", [](const QJsonObject& s) {
                return !s["board"].toObject()["moving"].toBool();
            });
        }
    }
}

TEST_F(RealWindow, TheBoardHasTheKeyboardAndTabVisitsEveryControlInOrder) {
    resizeTo(1600, 900);
    EXPECT_EQ(focusOf(game->state()), "boardArea");

    const int movesBefore = game->state()["moveCt"].toInt();
    for (const char* arrow : {"Left", "Right", "Up", "Down"}) {
        press(QString::fromLatin1(arrow));
    }
    QJsonObject state = game->state();
    // Whatever the scramble, at least two of the four directions have a tile to slide.
    EXPECT_GE(state["moveCt"].toInt() - movesBefore, 2);
    EXPECT_EQ(state["loadsStarted"].toInt(), 1);

    QStringList visited;
    for (int i = 0; i < 8; ++i) {
        press(QStringLiteral("Tab"));
        visited << focusOf(game->state());
    }
    EXPECT_EQ(visited,
              QStringList({"tileLayoutList", "difficultyList", "imageList", "howToPlayButton",
                           "restoreButton", "rescrambleButton", "nextLevelButton", "boardArea"}));
}

TEST_F(RealWindow, HowToPlayStaysOnScreenOnceShownAndMatchesTheWindowOnceStill) {
    const QJsonObject screen = resizeTo(1600, 900);
    const QPoint button =
        screenPoint(screen, screen["buttons"].toArray()[0].toObject()["rect"].toArray());
    const QRect windowArea = rectOf(screen["window"].toArray());
    // What the display shows from the click until the fade-in is over, and a few frames more.
    // (How soon the dialog appears is a figure for the screen benchmark, not a test.)
    std::vector<QImage> frames;
    x->click(button.x(), button.y());
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (int still = 0; still < 5;) {
        frames.push_back(x->screenshot(windowArea));
        const QJsonObject state = game->state();
        if (state.contains("help") && !state["help"].toObject()["fading"].toBool()) {
            ++still;
        }
        ASSERT_TRUE(std::chrono::steady_clock::now() < deadline) << "How to Play never stood still";
    }
    const QJsonObject state = helpOpen();
    ASSERT_TRUE(state.contains("help"));

    const QPoint window = rectOf(state["window"].toArray()).topLeft();
    const QJsonObject help = state["help"].toObject();
    // In the window's coordinates, as the frames hold the window alone.
    const QRect panel = rectOf(help["panel"].toObject()["rect"].toArray());
    const QRect ok = rectOf(help["ok"].toObject()["rect"].toArray());
    // The panel's pale cyan shows in its padding, page 1's light red in the middle, and the
    // "OK" button's face (not the panel's colour) where the button is.
    const QRect padding(panel.left() + 2, panel.top() + 2, panel.width() - 4, 6);
    const QRect middle(panel.center().x() - 50, panel.center().y() - 50, 100, 100);
    const auto shown = [&](const QImage& image) {
        return shareOf(image, padding, 0xFFB2EBF2) > 0.95 &&
               shareOf(image, middle, 0xFFEF9A9A) > 0.5 &&
               shareOf(image, ok.adjusted(4, 4, -4, -4), 0xFFB2EBF2) < 0.5;
    };
    const auto first = std::find_if(frames.begin(), frames.end(), shown);
    ASSERT_NE(first, frames.end()) << "no frame shows the dialog";
    first->save(shotPath(QStringLiteral("help-early-landscape")));
    // Once shown it stays shown: no later frame falls back to a washed-out one.
    for (auto later = first; later != frames.end(); ++later) {
        EXPECT_TRUE(shown(*later))
            << "frame " << (later - frames.begin()) << " of " << frames.size();
    }

    // Once still, the display comes to show exactly what a grab of the window paints.
    QImage grab;
    game->state(&grab);
    ASSERT_FALSE(grab.isNull());
    const QImage grabbed = grab.convertToFormat(QImage::Format_RGB32);
    const QRect area(window, grab.size());
    const QImage still =
        waitForDisplay("what a grab of the window paints", area,
                       [&](const QImage& image) { return differingPixels(image, grabbed) == 0; });
    still.save(shotPath(QStringLiteral("help-landscape")));
    EXPECT_EQ(differingPixels(still, grabbed), 0)
        << "pixels where the display and the window's grab differ";

    // Right and Left page, and the display follows.
    struct Turn {
        const char* key;
        double page;
        QRgb colour;
    };
    for (const Turn turn : {Turn{"Right", 1.0, 0xFF90CAF9}, Turn{"Left", 0.0, 0xFFEF9A9A}}) {
        SCOPED_TRACE(turn.key);
        press(QString::fromLatin1(turn.key));
        const QJsonObject turned =
            game->waitFor(std::string("the help to settle on page ") + std::to_string(turn.page),
                          [&](const QJsonObject& s) {
                              const QJsonObject h = s["help"].toObject();
                              return h["pageSettled"].toBool() && h["page"].toDouble() == turn.page;
                          });
        EXPECT_DOUBLE_EQ(turned["help"].toObject()["page"].toDouble(), turn.page);
        waitForDisplay(
            "the page's colour in the middle of the panel", area,
            [&](const QImage& image) { return shareOf(image, middle, turn.colour) > 0.5; });
    }
}

TEST_F(RealWindow, EveryWayOfClosingHowToPlayGivesTheArrowsBackToTheBoard) {
    const QJsonObject screen = resizeTo(1000, 1000);
    const QPoint button =
        screenPoint(screen, screen["buttons"].toArray()[0].toObject()["rect"].toArray());
    struct Close {
        const char* how;
        bool withOk;
    };
    for (const Close close : {Close{"Escape", false}, Close{"Return", false}, Close{"space", false},
                              Close{"OK", true}}) {
        SCOPED_TRACE(close.how);
        click(button);
        QJsonObject state = helpOpen(); // the fade-in is over: the panel stands in its place
        ASSERT_TRUE(state.contains("help"));
        if (close.withOk) {
            click(screenPoint(state, state["help"].toObject()["ok"].toObject()["rect"].toArray()));
        } else {
            press(QString::fromLatin1(close.how));
        }
        state = helpGone();
        ASSERT_FALSE(state.contains("help"));
        EXPECT_EQ(focusOf(state), "boardArea");

        const QString level = state["level"].toString();
        const int moves = state["moveCt"].toInt();
        for (const char* arrow : {"Left", "Right", "Up", "Down"}) {
            press(QString::fromLatin1(arrow));
        }
        state = game->state();
        EXPECT_GT(state["moveCt"].toInt(), moves);
        EXPECT_EQ(state["level"].toString(), level);
        EXPECT_EQ(state["loadsStarted"].toInt(), 1);
    }

    // Tab to "How to Play" and Space, Return or keypad Enter opens it too; F1 as well.
    for (const char* key : {"space", "Return", "KP_Enter"}) {
        SCOPED_TRACE(key);
        tabTo(QStringLiteral("howToPlayButton"));
        press(QString::fromLatin1(key));
        EXPECT_TRUE(helpOpen().contains("help"));
        press(QStringLiteral("Escape"));
        EXPECT_EQ(focusOf(helpGone()), "boardArea");
    }
    press(QStringLiteral("F1"));
    EXPECT_TRUE(helpOpen().contains("help"));
    press(QStringLiteral("Escape"));
    EXPECT_EQ(focusOf(helpGone()), "boardArea");
    EXPECT_EQ(game->state()["loadsStarted"].toInt(), 1);
}

TEST_F(RealWindow, TheWheelOverAClosedListChangesNothing) {
    const QJsonObject before = resizeTo(1600, 900);
    const QJsonArray lists = before["lists"].toArray();
    for (int i = 0; i < lists.size(); ++i) {
        const QPoint centre = screenPoint(before, lists[i].toObject()["rect"].toArray());
        hands->wheel(centre, 3, true);
        hands->wheel(centre, 2, false);
    }
    const QJsonObject after = game->state();
    EXPECT_GE(after["inputs"].toObject()["wheel"].toInt(), 15) << "the wheel's steps arrived";
    for (int i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(after["lists"].toArray()[i].toObject()["value"], lists[i].toObject()["value"]);
    }
    EXPECT_EQ(after["loadsStarted"].toInt(), 1);
    EXPECT_FALSE(after.contains("popup"));
}

TEST_F(RealWindow, KeysOpenAClosedListAndOnlyTheOpenListChooses) {
    resizeTo(1600, 900);
    press(QStringLiteral("Tab"));
    ASSERT_EQ(focusOf(game->state()), "tileLayoutList");
    const QString start = game->state()["level"].toString();

    // Keys that would step a closed combo box through its entries open the list instead.
    for (const char* key : {"Down", "Up", "End", "Home", "Next", "Prior", "space", "Return",
                            "KP_Enter", "F4", "alt+Down"}) {
        SCOPED_TRACE(key);
        press(QString::fromLatin1(key));
        QJsonObject state = game->state();
        EXPECT_TRUE(state.contains("popup"));
        EXPECT_EQ(state["level"].toString(), start);
        x->key(QStringLiteral("Escape")); // closes it without choosing
        state = game->waitFor("the list to close",
                              [](const QJsonObject& s) { return !s.contains("popup"); });
        EXPECT_FALSE(state.contains("popup"));
        EXPECT_EQ(state["level"].toString(), start);
    }
    press(QStringLiteral("L")); // typing does not jump to an entry
    EXPECT_EQ(game->state()["level"].toString(), start);
    EXPECT_EQ(game->state()["loadsStarted"].toInt(), 1);

    // In the open list, Down and Return choose the next level: its game starts and the board
    // has the keyboard once it is shown.
    press(QStringLiteral("space"));
    press(QStringLiteral("Down"));
    const int from = static_cast<int>(game->lines().size());
    x->key(QStringLiteral("Return")); // closes the list: waited for below
    ASSERT_GE(game->waitForLine(ready, from), 0);
    const QJsonObject state = readyWithBoardFocus();
    EXPECT_EQ(state["level"].toString(), "Intro B (3×4)");
    EXPECT_EQ(state["loadsStarted"].toInt(), 2);
    EXPECT_EQ(focusOf(state), "boardArea");
}

TEST_F(RealWindow, ClickingAnEntryInTheOpenListStartsItsGame) {
    const QJsonObject screen = resizeTo(1000, 1000);
    // "Difficulty:", whose current entry is chosen again: that too starts a new game.
    click(screenPoint(screen, screen["lists"].toArray()[1].toObject()["rect"].toArray()));
    QJsonObject state = game->waitFor("the difficulty list to be open", [](const QJsonObject& s) {
        return s["popup"].toObject()["entries"].toArray().size() == 5;
    });
    const QJsonArray entries = state["popup"].toObject()["entries"].toArray();
    ASSERT_EQ(entries.size(), 5);
    const QRect hard = rectOf(entries[4].toObject()["rect"].toArray());
    const int from = static_cast<int>(game->lines().size());
    click(hard.center());
    ASSERT_GE(game->waitForLine(ready, from), 0);
    state = readyWithBoardFocus();
    EXPECT_EQ(state["lists"].toArray()[1].toObject()["value"].toString(), "Hard");
    EXPECT_EQ(state["loadsStarted"].toInt(), 2);
    EXPECT_EQ(focusOf(state), "boardArea");
}

TEST_F(RealWindow, EveryWindowShapeKeepsTheValuesLegibleAndTheBoardItsSize) {
    // The longest level names come last: choose "Level 12 (5×5)" from the keyboard first.
    press(QStringLiteral("Tab"));
    press(QStringLiteral("space"));
    press(QStringLiteral("End"));
    x->key(QStringLiteral("Return")); // closes the list: waited for below
    ASSERT_EQ(readyWithBoardFocus()["level"].toString(), "Level 12 (5×5)");

    const Shape sizes[] = {
        {"landscape", 1600, 900, landscape},  {"landscape", 1280, 720, landscape},
        {"landscape", 1920, 1050, landscape}, {"square", 1000, 1000, square},
        {"square", 1200, 800, square},        {"square", 600, 600, square},
        {"portrait", 800, 1200, portrait},    {"portrait", 600, 1000, portrait}};
    for (const Shape& shape : sizes) {
        SCOPED_TRACE(QStringLiteral("%1 × %2").arg(shape.width).arg(shape.height).toStdString());
        const QJsonObject state = resizeTo(shape.width, shape.height);
        ASSERT_EQ(state["orientation"].toInt(), shape.orientation);
        const double s = std::min(shape.width, shape.height);
        const QJsonArray lists = state["lists"].toArray();
        const QJsonArray labels = state["labels"].toArray();
        ASSERT_EQ(lists.size(), 3);
        ASSERT_EQ(labels.size(), 3);
        QRect columns[3];
        for (int i = 0; i < 3; ++i) {
            const QJsonObject list = lists[i].toObject();
            EXPECT_TRUE(list["wholeValue"].toBool()) << list["value"].toString().toStdString();
            columns[i] =
                rectOf(list["rect"].toArray()) | rectOf(labels[i].toObject()["rect"].toArray());
        }
        // At least space1 (0.05 × the shorter side) between neighbouring columns.
        for (int i = 0; i < 2; ++i) {
            EXPECT_GE(columns[i + 1].left() - columns[i].right() - 1, std::floor(0.05 * s));
        }
        // The board's bound: 0.9 of the shorter side, 0.6 in a square window; 5 × 5 cells.
        const double bound = (shape.orientation == square ? 0.6 : 0.9) * s;
        const QRect area = rectOf(state["boardArea"].toObject()["rect"].toArray());
        EXPECT_NEAR(area.width(), bound, 1.0);
        EXPECT_NEAR(area.height(), bound, 1.0);
    }
}

TEST_F(RealWindow, ChoosingALevelChangesNoListsSize) {
    // At 1600 × 900 the 2×3 and 3×4 levels once had larger lists than the 4×4 and 5×5 ones, so
    // a click where a list had been missed it. From the first level to a 4×4 one (Down five
    // times), the last 5×5 one (End) and back to the first (Home). (The lists may move up or
    // down with the goal's height: the landscape control column is centred vertically.)
    resizeTo(1600, 900);
    const auto listsOf = [](const QJsonObject& s) {
        QJsonArray sizes;
        for (const QJsonValue list : s["lists"].toArray()) {
            const QJsonArray rect = list.toObject()["rect"].toArray();
            sizes.append(QJsonArray{rect[2], rect[3], list.toObject()["fontPx"]});
        }
        return sizes;
    };
    const QJsonArray expected = listsOf(game->state());
    struct Choice {
        QStringList keys;
        const char* level;
    };
    const Choice choices[] = {
        {{"Down", "Down", "Down", "Down", "Down"}, "Level 1 (4×4)"},
        {{"End"}, "Level 12 (5×5)"},
        {{"Home"}, "Intro A (2×3)"},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.level);
        tabTo(QStringLiteral("tileLayoutList"));
        press(QStringLiteral("space"));
        for (const QString& key : choice.keys) {
            press(key);
        }
        x->key(QStringLiteral("Return")); // closes the list: waited for below
        const QJsonObject state =
            game->waitFor(std::string("the game of ") + choice.level, [&](const QJsonObject& s) {
                return s["level"].toString() == QString::fromUtf8(choice.level) &&
                       s["loaded"].toBool() && focusOf(s) == "boardArea";
            });
        EXPECT_EQ(listsOf(state), expected)
            << QJsonDocument(listsOf(state)).toJson(QJsonDocument::Compact).toStdString()
            << " instead of "
            << QJsonDocument(expected).toJson(QJsonDocument::Compact).toStdString();
    }
}

TEST_F(RealWindow, ListsAndButtonsShowABlueFocusFrameThatMovesNoText) {
    const QJsonObject screen = resizeTo(1600, 900);
    const QPoint window = rectOf(screen["window"].toArray()).topLeft();
    x->moveTo(0, 0); // no control under the pointer, none lit up
    struct Control {
        const char* name;
        QJsonObject (*of)(const QJsonObject&);
    };
    const Control controls[] = {
        {"tileLayoutList", [](const QJsonObject& s) { return s["lists"].toArray()[0].toObject(); }},
        {"restoreButton",
         [](const QJsonObject& s) { return s["buttons"].toArray()[1].toObject(); }},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        const QRect rect = rectOf(control.of(screen)["rect"].toArray()).translated(window);
        // The control with some of the screen round it, for the record.
        const QRect around = rect.adjusted(-40, -30, 40, 30);
        tabTo(QString::fromLatin1(control.name));
        const QRect local(rect.topLeft() - around.topLeft(), rect.size());
        const QImage focused =
            waitForDisplay("a blue frame round the focused control", around,
                           [&](const QImage& image) { return edgeDepth(image, local, blue) >= 2; });
        focused.save(shotPath(QStringLiteral("focus-%1").arg(control.name)));
        const int depth = edgeDepth(focused, local, blue);
        EXPECT_GE(depth, 2) << "the focus frame's width";

        press(QStringLiteral("Tab")); // the focus moves on: the frame goes
        const QImage unfocused =
            waitForDisplay("the control without its frame", around,
                           [&](const QImage& image) { return edgeDepth(image, local, blue) == 0; });
        unfocused.save(shotPath(QStringLiteral("nofocus-%1").arg(control.name)));
        // Inside the frame and its rounded corners the control looks the same, its text where it
        // was.
        const int corner = 3 * depth;
        const QRect inside = local.adjusted(corner, corner, -corner, -corner);
        EXPECT_EQ(differingPixels(focused.copy(inside), unfocused.copy(inside)), 0);
    }
}

TEST_F(RealWindow, RestoreRescrambleAndNextLevelWorkFromTheKeyboard) {
    resizeTo(1000, 1000);
    // Space, Return and keypad Enter all press the focused button.
    for (const char* key : {"space", "Return", "KP_Enter"}) {
        SCOPED_TRACE(key);
        for (const char* arrow : {"Left", "Right", "Up", "Down"}) {
            press(QString::fromLatin1(arrow));
        }
        ASSERT_GT(game->state()["moveCt"].toInt(), 0);
        tabTo(QStringLiteral("restoreButton"));
        press(QString::fromLatin1(key));
        QJsonObject state =
            game->waitFor("Restore to bring the move count back to 0", [](const QJsonObject& s) {
                return s["moveCt"].toInt() == 0 && focusOf(s) == "boardArea";
            });
        EXPECT_EQ(state["moveCt"].toInt(), 0);

        const QString puzzle = state["puzzleKey"].toString();
        tabTo(QStringLiteral("rescrambleButton"));
        press(QString::fromLatin1(key));
        state = game->waitFor("Rescramble to deal a new board", [&](const QJsonObject& s) {
            return s["puzzleKey"].toString() != puzzle && focusOf(s) == "boardArea";
        });
        EXPECT_NE(state["puzzleKey"].toString(), puzzle);
        EXPECT_EQ(state["loadsStarted"].toInt(), 1);
    }

    const char* const levels[] = {"Intro B (3×4)", "Intro C (3×4)", "Intro D (3×4)"};
    int loads = 1;
    for (const char* key : {"space", "Return", "KP_Enter"}) {
        SCOPED_TRACE(key);
        const QString before = game->state()["level"].toString();
        tabTo(QStringLiteral("nextLevelButton"));
        press(QString::fromLatin1(key));
        ++loads;
        const QJsonObject state =
            game->waitFor("Next Level's game to be shown", [&](const QJsonObject& s) {
                return s["level"].toString() != before && s["loaded"].toBool() &&
                       focusOf(s) == "boardArea";
            });
        EXPECT_EQ(state["level"].toString(), QString::fromUtf8(levels[loads - 2]));
        EXPECT_EQ(state["loadsStarted"].toInt(), loads);
    }
}

// The board and everything drawn round it at rest: no glide, no bounce, no fade under way.
bool atRest(const QJsonObject& s) {
    const QJsonObject board = s["board"].toObject();
    return s["loaded"].toBool() && board["visible"].toBool() && !board["moving"].toBool() &&
           !board["finalTileMoving"].toBool();
}

// The arrow keys that slide a tile on the default 2×3 board, starting with one that applies:
// pushing the blank's right neighbour left and back again always moves a tile.
QStringList backAndForth(const QJsonObject& state, int count) {
    const QJsonObject board = state["board"].toObject();
    const bool rightNeighbour = board["blank"].toArray()[0].toInt() < board["colCt"].toInt() - 1;
    QStringList keys;
    for (int i = 0; i < count; ++i) {
        keys << ((i % 2 == 0) == rightNeighbour ? QStringLiteral("Left") : QStringLiteral("Right"));
    }
    return keys;
}

TEST_F(RealWindow, UndoAndRedoGiveBackTheScreensBeforeAndAfterAMove) {
    QJsonObject state = game->waitFor("the board at rest", atRest);
    const QRect window = rectOf(state["window"].toArray());
    const QImage before = x->screenshot(window);
    press(backAndForth(state, 1).front());
    state = game->waitFor("the move to land", [](const QJsonObject& s) {
        return atRest(s) && s["moveCt"].toInt() == 1 && s["moveCountText"] == "Moves = 1";
    });
    const QImage after = x->screenshot(window);
    ASSERT_GT(differingPixels(before, after), 100);

    const struct {
        const char* key;
        int moves;
        const QImage& screen;
    } steps[] = {{"ctrl+z", 0, before},
                 {"ctrl+y", 1, after},
                 {"ctrl+z", 0, before},
                 {"ctrl+shift+z", 1, after},
                 {"ctrl+z", 0, before}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        press(QString::fromLatin1(step.key));
        const QString text = QStringLiteral("Moves = %1").arg(step.moves);
        game->waitFor(
            std::string("the move count to read ") + text.toStdString(), [&](const QJsonObject& s) {
                return atRest(s) && s["moveCt"].toInt() == step.moves && s["moveCountText"] == text;
            });
        const QImage shown =
            waitForDisplay("the screen of that position", window, [&](const QImage& image) {
                return differingPixels(image, step.screen) == 0;
            });
        EXPECT_EQ(differingPixels(shown, step.screen), 0);
    }
}

TEST_F(RealWindow, KeysFasterThanTheAnimationAllApplyAndAllComeBack) {
    const QJsonObject state = game->waitFor("the board at rest", atRest);
    const QStringList keys = backAndForth(state, 9);
    // One burst through the server, with no wait between the keys: most land mid-glide.
    const int seen = state["inputs"].toObject()["keys"].toInt();
    for (const QString& key : keys) {
        x->key(key);
    }
    game->waitFor("every arrow to apply", [&](const QJsonObject& s) {
        return s["inputs"].toObject()["keys"].toInt() >= seen + keys.size() &&
               s["moveCt"].toInt() == keys.size();
    });
    for (int i = 0; i < keys.size(); ++i) {
        x->key(QStringLiteral("ctrl+z"));
    }
    const QJsonObject undone =
        game->waitFor("every move to be taken back", [](const QJsonObject& s) {
            return s["moveCt"].toInt() == 0 && !s["canUndo"].toBool() && atRest(s);
        });
    EXPECT_TRUE(undone["canRedo"].toBool());
}

TEST_F(RealWindow, TheBoardMenuOpensOnARightClickTheMenuKeyAndShiftF10) {
    QJsonObject state = game->waitFor("the board at rest", atRest);
    press(backAndForth(state, 1).front());
    state = game->waitFor("the move to land", [](const QJsonObject& s) {
        return atRest(s) && s["moveCt"].toInt() == 1;
    });
    const QPoint centre = screenPoint(state, state["board"].toObject()["rect"].toArray());
    const auto menuOpen = [&](const std::string& how) {
        return game->waitFor("the board's menu to open on " + how, [](const QJsonObject& s) {
            return s["popup"].toObject()["menu"].toString() == "boardMenu";
        });
    };
    const auto menuGone = [&] {
        return game->waitFor("the board's menu to close",
                             [](const QJsonObject& s) { return !s.contains("popup"); });
    };

    x->click(centre.x(), centre.y(), 3);
    QJsonObject open = menuOpen("a right click");
    const QJsonArray entries = open["popup"].toObject()["entries"].toArray();
    QStringList texts;
    for (const QJsonValue& entry : entries) {
        texts << entry.toObject()["text"].toString();
    }
    EXPECT_TRUE(texts.contains("Undo") && texts.contains("Redo")) << texts.join(", ").toStdString();
    QJsonObject undo;
    for (const QJsonValue& entry : entries) {
        const QJsonObject e = entry.toObject();
        if (e["text"] == "Undo") {
            undo = e;
            EXPECT_TRUE(e["enabled"].toBool());
            EXPECT_EQ(e["key"].toString(), "Ctrl+Z");
        } else if (e["text"] == "Redo") {
            EXPECT_FALSE(e["enabled"].toBool()) << "nothing to redo yet";
        }
    }
    x->screenshot().save(shotPath(QStringLiteral("board-menu")));
    const QRect entry = rectOf(undo["rect"].toArray());
    x->click(entry.center().x(), entry.center().y());
    menuGone();
    state = game->waitFor("Undo from the menu to take the move back", [](const QJsonObject& s) {
        return s["moveCt"].toInt() == 0 && s["canRedo"].toBool() && atRest(s);
    });
    EXPECT_EQ(focusOf(state), "boardArea");

    for (const char* key : {"Menu", "shift+F10"}) {
        SCOPED_TRACE(key);
        x->key(QString::fromLatin1(key));
        menuOpen(key);
        x->key(QStringLiteral("Escape"));
        menuGone();
        EXPECT_EQ(game->state()["moveCt"].toInt(), 0) << "Escape chooses nothing";
    }
}

// The centre of a cell of the board, on the screen.
QPoint cellOnScreen(const QJsonObject& state, int column, int row) {
    const QJsonObject board = state["board"].toObject();
    const QRect rect = rectOf(board["rect"].toArray());
    const QPoint window = rectOf(state["window"].toArray()).topLeft();
    const int colCt = board["colCt"].toInt();
    const int rowCt = board["rowCt"].toInt();
    const double cell = std::min(double(rect.width()) / colCt, double(rect.height()) / rowCt);
    const QPointF origin(rect.x() + (rect.width() - cell * colCt) / 2,
                         rect.y() + (rect.height() - cell * rowCt) / 2);
    return window + QPoint(qRound(origin.x() + (column + 0.5) * cell),
                           qRound(origin.y() + (row + 0.5) * cell));
}

TEST_F(RealWindow, HShowsAHintThatMovesNothingAndPressingTheHintedPieceTakesIt) {
    QJsonObject state = game->waitFor("the board at rest", atRest);
    ASSERT_FALSE(state["solved"].toBool());
    press(QStringLiteral("h"));
    state = game->waitFor("a hint on the board", [](const QJsonObject& s) {
        return s["board"].toObject().contains("hint");
    });
    EXPECT_EQ(state["moveCt"].toInt(), 0) << "a hint makes no move";
    x->screenshot(rectOf(state["window"].toArray())).save(shotPath(QStringLiteral("hint")));
    const QJsonArray hint = state["board"].toObject()["hint"].toArray();
    click(cellOnScreen(state, hint[0].toInt(), hint[1].toInt()));
    state = game->waitFor("the hinted piece to move", [](const QJsonObject& s) {
        return s["moveCt"].toInt() == 1 && atRest(s);
    });
    EXPECT_FALSE(state["board"].toObject().contains("hint")) << "the move ends the hint";
}

TEST_F(RealWindow, ShiftArrowSlidesALineAndReturnMakesTheHintedClickFromTheKeyboard) {
    // The default board has unit tiles only: Shift with an arrow takes the blank to the far end
    // of its row, as a click on the farthest tile there would, in one move.
    QJsonObject state = game->waitFor("the board at rest", atRest);
    const QJsonArray blank = state["board"].toObject()["blank"].toArray();
    const int bx = blank[0].toInt();
    const int by = blank[1].toInt();
    const bool rightwards = bx == state["board"].toObject()["colCt"].toInt() - 1;
    press(rightwards ? QStringLiteral("shift+Right") : QStringLiteral("shift+Left"));
    const int farX = rightwards ? 0 : state["board"].toObject()["colCt"].toInt() - 1;
    state = game->waitFor("the line to land", [&](const QJsonObject& s) {
        const QJsonArray b = s["board"].toObject()["blank"].toArray();
        return atRest(s) && s["moveCt"].toInt() == 1 && b[0].toInt() == farX && b[1].toInt() == by;
    });
    press(QStringLiteral("ctrl+z"));
    state = game->waitFor("Ctrl+Z to take the line back", [&](const QJsonObject& s) {
        const QJsonArray b = s["board"].toObject()["blank"].toArray();
        return atRest(s) && s["moveCt"].toInt() == 0 && b[0].toInt() == bx && b[1].toInt() == by;
    });

    // H, Return, H, Enter: each hint stays until its click, which the key makes.
    const char* clicks[] = {"Return", "KP_Enter"};
    for (int step = 0; step < 2 && !state["solved"].toBool(); ++step) {
        SCOPED_TRACE(clicks[step]);
        press(QStringLiteral("h"));
        state = game->waitFor("a hint on the board", [](const QJsonObject& s) {
            return s["board"].toObject().contains("hint");
        });
        const QJsonArray hint = state["board"].toObject()["hint"].toArray();
        if (step == 0) {
            x->screenshot(rectOf(state["window"].toArray()))
                .save(shotPath(QStringLiteral("hint-before-return")));
        }
        press(QString::fromLatin1(clicks[step]));
        state = game->waitFor("the hinted click", [&](const QJsonObject& s) {
            const QJsonArray b = s["board"].toObject()["blank"].toArray();
            return atRest(s) && s["moveCt"].toInt() == step + 1 && b[0] == hint[0] &&
                   b[1] == hint[1];
        });
        EXPECT_FALSE(state["board"].toObject().contains("hint")) << "its move ends it";
    }
}

TEST_F(RealWindow, SolveFromTheBoardMenuPlaysToTheSolvedBoard) {
    QJsonObject state = game->waitFor("the board at rest", atRest);
    const QPoint centre = screenPoint(state, state["board"].toObject()["rect"].toArray());
    x->click(centre.x(), centre.y(), 3);
    state = game->waitFor("the board's menu", [](const QJsonObject& s) {
        return s["popup"].toObject()["menu"].toString() == "boardMenu";
    });
    QStringList texts;
    QRect solve;
    for (const QJsonValue& value : state["popup"].toObject()["entries"].toArray()) {
        const QJsonObject entry = value.toObject();
        texts << entry["text"].toString();
        if (entry["text"] == "Solve") {
            solve = rectOf(entry["rect"].toArray());
            EXPECT_TRUE(entry["enabled"].toBool());
        }
    }
    EXPECT_EQ(texts, QStringList({"Hint", "Undo", "Redo", "Solve"}));
    x->click(solve.center().x(), solve.center().y());
    state = game->waitFor("Solve to reach the solved board", [](const QJsonObject& s) {
        return s["solved"].toBool() && !s["solving"].toBool() && atRest(s);
    });
    EXPECT_GT(state["moveCt"].toInt(), 0) << "every move of Solve counts";
    EXPECT_TRUE(state["moveCountText"].toString().startsWith("Solved in "));
}

TEST_F(RealWindow, CtrlQQuits) {
    x->key(QStringLiteral("ctrl+q"));
    EXPECT_TRUE(game->waitForExit());
    EXPECT_EQ(game->exitCode(), 0);
}

TEST(RealWindowCommandLine, QtsOwnOptionsChangeNothing) {
    XSession x(1400, 1000);
    QTemporaryFile sheet(QDir::temp().filePath(QStringLiteral("vardello-XXXXXX.qss")));
    ASSERT_TRUE(sheet.open());
    sheet.write("QWidget { background: red; }");
    sheet.flush();
    GameProcess game(x,
                     {QStringLiteral("-reverse"), QStringLiteral("-stylesheet"), sheet.fileName()});
    const QJsonObject state = game.state();
    EXPECT_EQ(state["layoutDirection"].toString(), "ltr");
    EXPECT_EQ(state["styleSheet"].toString(), "");
}

// `vardello | head -1`: the reader is gone after the log's first line. The lines after it are
// dropped and the game plays on: Next Level starts a new game, whose log nobody reads, and its
// board comes.
TEST(RealWindowLog, AReaderThatWentAwayEndsNothing) {
    XSession x(1400, 1000);
    GameProcess game(x, {}, {}, {QStringLiteral("head"), QStringLiteral("-1")});
    ASSERT_TRUE(game.waitForLogReaderToEnd()) << "head never had its line";
    const QJsonObject shown = game.state();
    const QString level = shown["level"].toString();
    const QPoint nextLevel =
        screenPoint(shown, shown["buttons"].toArray()[3].toObject()["rect"].toArray());
    x.click(nextLevel.x(), nextLevel.y());
    const QJsonObject next = game.waitFor("the next level's board", [&](const QJsonObject& s) {
        return s["level"].toString() != level && s["loaded"].toBool();
    });
    EXPECT_TRUE(game.isRunning());
    EXPECT_EQ(next["level"].toString(), QStringLiteral("Intro B (3×4)"));
}

// Without a display to open, one line says so and the game ends with status 1 (not Qt's abort
// and its advice to reinstall).
TEST(NoDisplay, OneLineSaysSoAndTheGameEndsWithStatusOne) {
    // A display number no X server here listens on.
    int free = 4900;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free))) {
        ++free;
    }
    QTemporaryDir runtime; // Wayland's sockets are looked for in it: there are none
    struct Case {
        const char* name;
        QStringList set; // NAME=value
        QString shown;   // in the line
    };
    const Case cases[] = {
        {"no DISPLAY", {}, QStringLiteral("DISPLAY is not set")},
        {"a display nobody serves",
         {QStringLiteral("DISPLAY=:%1").arg(free)},
         QStringLiteral(":%1").arg(free)},
        {"no Wayland compositor",
         {QStringLiteral("QT_QPA_PLATFORM=wayland"),
          QStringLiteral("WAYLAND_DISPLAY=vardello-none"),
          QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path()},
         QStringLiteral("vardello-none")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
            environment.remove(QString::fromLatin1(name));
        }
        for (const QString& setting : c.set) {
            environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        }
        QProcess game;
        game.setProcessEnvironment(environment);
        XSession::endWithTheTest(game);
        game.start(QStringLiteral(VARDELLO_GAME), {});
        ASSERT_TRUE(game.waitForFinished(static_cast<int>(patience.count())));
        const QString errors = QString::fromUtf8(game.readAllStandardError());
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(game.exitCode(), 1) << errors.toStdString();
        const QStringList lines = errors.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << errors.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("vardello: cannot open the display")))
            << errors.toStdString();
        EXPECT_TRUE(lines[0].contains(c.shown)) << errors.toStdString();
    }
}

// The first window on the screens players have most: landscape on a landscape screen, portrait
// on a portrait one, four fifths of the screen (no window manager here: the available area is
// the whole screen), centred, with the board at 0.9 of its shorter side.
TEST(FirstWindow, TakesTheScreensShapeAndFourFifthsOfIt) {
    struct Screen {
        int width;
        int height;
        QSize window;
        int orientation;
    };
    for (const Screen screen :
         {Screen{1920, 1080, {1536, 864}, landscape}, Screen{1366, 768, {1092, 614}, landscape},
          Screen{1080, 1920, {864, 1536}, portrait}}) {
        const QString name = QStringLiteral("%1x%2").arg(screen.width).arg(screen.height);
        SCOPED_TRACE(name.toStdString());
        XSession x(screen.width, screen.height);
        GameProcess game(x);
        const QJsonObject state = game.state();
        const QRect window = rectOf(state["window"].toArray());
        EXPECT_EQ(window.size(), screen.window);
        EXPECT_TRUE(QRect(0, 0, screen.width, screen.height).contains(window));
        EXPECT_NEAR(window.center().x(), screen.width / 2, 1);
        EXPECT_NEAR(window.center().y(), screen.height / 2, 1);
        EXPECT_EQ(state["orientation"].toInt(), screen.orientation);
        const double s = std::min(window.width(), window.height());
        const QRect area = rectOf(state["boardArea"].toObject()["rect"].toArray());
        EXPECT_NEAR(std::max(area.width(), area.height()), 0.9 * s, 1.0);
        // The board's ring, drawn round it once the board has the keyboard: the screen has been
        // painted. From two pixels outside the board inwards, the ring's blue.
        const QRect board = rectOf(state["board"].toObject()["rect"].toArray())
                                .translated(window.topLeft())
                                .adjusted(-2, -2, 2, 2);
        const QImage shot = [&] {
            const auto deadline = std::chrono::steady_clock::now() + patience;
            QImage image = x.screenshot();
            while (edgeDepth(image, board, blue) < 2 &&
                   std::chrono::steady_clock::now() < deadline) {
                game.lines();
                QThread::msleep(20);
                image = x.screenshot();
            }
            return image;
        }();
        EXPECT_GE(edgeDepth(shot, board, blue), 2) << "the first window never showed its board";
        shot.save(shotPath(QStringLiteral("first-window-%1").arg(name)));
    }
}

// The probe reads its requests as untrusted input: a request that names a path, a FIFO in place
// of the request file, a link or an oversized request are refused, and the game plays on.
TEST(RealWindowProbe, RefusesRequestsThatCouldEscapeItsFolderOrBlockTheGame) {
    XSession x(1400, 1000);
    QTemporaryDir place; // holds the probe folder and a folder beside it
    ASSERT_TRUE(place.isValid());
    const QDir root(place.path());
    ASSERT_TRUE(root.mkdir(QStringLiteral("probe")) && root.mkdir(QStringLiteral("outside")));
    const QString probe = root.filePath(QStringLiteral("probe"));
    ASSERT_TRUE(
        QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // What a request id "x/../../outside/escaped" needs to reach the folder beside.
    ASSERT_TRUE(QDir(probe).mkdir(QStringLiteral("state-x")));
    GameProcess game(x, {}, probe);
    ASSERT_GE(game.state()["inputs"].toObject()["keys"].toInt(), 0);

    const auto refusals = [&] {
        return static_cast<int>(game.errorLines().filter(QStringLiteral("refused")).size());
    };
    QFile target(root.filePath(QStringLiteral("outside/request")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("77\n");
    target.close();

    struct Bad {
        const char* what;
        QByteArray request; // written as the request file, unless a FIFO or a link
        bool fifo = false;
        bool link = false;
    };
    const Bad bads[] = {
        {"a path as its id", "x/../../outside/escaped grab\n"},
        {"a parent folder as its id", "../outside/escaped\n"},
        {"a sign", "-500\n"},
        {"a word after the id", "600 grab please\n"},
        {"more than 64 bytes", QByteArray(100, '8')},
        {"a FIFO", {}, true},
        {"a symbolic link", {}, false, true},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.what);
        const int before = refusals();
        const QString request = QDir(probe).filePath(QStringLiteral("request"));
        if (bad.fifo || bad.link) {
            QFile::remove(request);
            if (bad.fifo) {
                // A FIFO with no writer: opening it as a plain file would block the game.
                ASSERT_EQ(::mkfifo(QFile::encodeName(request).constData(), 0600), 0);
            } else {
                ASSERT_TRUE(QFile::link(target.fileName(), request));
            }
        } else {
            game.writeRequest(bad.request);
        }
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (refusals() == before && game.isRunning() &&
               std::chrono::steady_clock::now() < deadline) {
            QThread::msleep(20);
        }
        EXPECT_GT(refusals(), before) << "no refusal on stderr";
        if (bad.fifo || bad.link) {
            QFile::remove(request); // a link would lead the test's own next request astray
        }
        // The game plays on: a click on the board is heard, and the next request answered.
        const QJsonObject state = game.state();
        const int from = static_cast<int>(game.lines().size());
        const QPoint board = screenPoint(state, state["board"].toObject()["rect"].toArray());
        x.click(board.x(), board.y());
        EXPECT_GE(game.waitForLine(tapLine, from), 0) << "the game no longer hears clicks";
    }
    // Nothing was written outside the probe folder, nor for a refused id inside it.
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("outside"))).entryList(QDir::Files),
              QStringList{"request"});
    for (const char* answer :
         {"state--500.json", "state-600.json", "grab-600.png", "state-77.json", "grab-77.png"}) {
        EXPECT_FALSE(QFile::exists(QDir(probe).filePath(QString::fromLatin1(answer)))) << answer;
    }
    EXPECT_TRUE(QDir(probe + QStringLiteral("/state-x")).isEmpty());
}

TEST(RealWindowProbe, IsNotAttachedToAFolderOthersCanWriteTo) {
    XSession x(1400, 1000);
    QTemporaryDir probe;
    ASSERT_TRUE(probe.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(probe.path()).constData(), 0777), 0);
    GameProcess game(x, {}, probe.path());
    EXPECT_GE(game.waitForErrorLine(QStringLiteral("writable by others")), 0);
    EXPECT_TRUE(game.isRunning());
}

} // namespace
} // namespace vardello::e2e

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
