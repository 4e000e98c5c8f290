// The game in a real X server, played through the server's own input the way a player does:
// clicks, keys, the wheel and window resizes, with what the display shows read back as pixels.
#include "gameprocess.h"
#include "xsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vardello::e2e {
namespace {

using namespace std::chrono_literals;

// The game's Orientation values, in their declared order.
constexpr int portrait = 0;
constexpr int landscape = 1;
constexpr int square = 2;

const QString ready = QStringLiteral("createRenderObject(.) invoked @");
const QString loaded = QStringLiteral("=> All images loaded in ");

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

class RealWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { x = std::make_unique<XSession>(2000, 1300); }
    static void TearDownTestSuite() { x.reset(); }

    void SetUp() override { game = std::make_unique<GameProcess>(*x); }
    void TearDown() override { game.reset(); }

    QJsonObject resizeTo(int width, int height) {
        x->resizeWindow(game->window(), width, height);
        return game->waitFor([&](const QJsonObject& s) {
            const QRect window = rectOf(s["window"].toArray());
            return window.width() == width && window.height() == height &&
                   s["board"].toObject()["visible"].toBool();
        });
    }

    // Presses one key and waits until the game has handled it.
    void press(const QString& key) {
        x->key(key);
        game->settle();
    }

    QJsonObject helpOpen() {
        return game->waitFor([](const QJsonObject& s) { return s.contains("help"); }, 3s);
    }
    QJsonObject helpGone() {
        return game->waitFor([](const QJsonObject& s) { return !s.contains("help"); }, 3s);
    }

    static std::unique_ptr<XSession> x;
    std::unique_ptr<GameProcess> game;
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
            x->click(window.x() + qRound(centre.x()), window.y() + qRound(centre.y()));
            const int tap = game->waitForLine(QStringLiteral("tap down at ("), from, 3s);
            ASSERT_GE(tap, 0) << "no tap logged for cell " << target.x() << "," << target.y();
            ASSERT_GT(game->lines().size(), tap + 1);
            EXPECT_EQ(game->lines()[tap + 1],
                      QStringLiteral("(%1, %2)").arg(target.x()).arg(target.y()));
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

TEST_F(RealWindow, HowToPlayIsOnScreenAtOnceAndMatchesTheWindowOnceStill) {
    const QJsonObject screen = resizeTo(1600, 900);
    const QPoint button =
        screenPoint(screen, screen["buttons"].toArray()[0].toObject()["rect"].toArray());
    // What the display shows in the first second after the click, frame by frame.
    struct Frame {
        std::chrono::milliseconds at;
        QImage image;
    };
    std::vector<Frame> frames;
    const QRect windowArea = rectOf(screen["window"].toArray());
    const auto clicked = std::chrono::steady_clock::now();
    x->click(button.x(), button.y());
    // Each frame is stamped with the moment its capture began: the pixels it holds are at least
    // that recent.
    while (std::chrono::steady_clock::now() - clicked < 1000ms) {
        const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - clicked);
        frames.push_back({at, x->screenshot(windowArea)});
        game->settle(30ms);
    }
    const QJsonObject state = game->state();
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
    const auto first = std::find_if(frames.begin(), frames.end(),
                                    [&](const Frame& frame) { return shown(frame.image); });
    ASSERT_NE(first, frames.end()) << "no frame shows the dialog";
    first->image.save(shotPath(QStringLiteral("help-early-landscape")));
    EXPECT_LE(first->at.count(), 500);
    // Once shown it stays shown: no later frame falls back to a washed-out one.
    for (auto later = first; later != frames.end(); ++later) {
        EXPECT_TRUE(shown(later->image)) << "at " << later->at.count() << " ms";
    }

    // Once still, the display shows exactly what a grab of the window paints.
    game->settle(300ms);
    QImage grab;
    game->state(&grab);
    const QImage still = x->screenshot(QRect(window, grab.size()));
    still.save(shotPath(QStringLiteral("help-landscape")));
    ASSERT_FALSE(grab.isNull());
    int differing = 0;
    const QImage grabbed = grab.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grabbed.height(); ++y) {
        for (int xx = 0; xx < grabbed.width(); ++xx) {
            differing += isColour(still.pixel(xx, y), grabbed.pixel(xx, y), 2) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels where the display and the window's grab differ";

    // Right and Left page, and the display follows.
    press(QStringLiteral("Right"));
    game->settle(600ms);
    EXPECT_DOUBLE_EQ(game->state()["help"].toObject()["page"].toDouble(), 1.0);
    EXPECT_GT(shareOf(x->screenshot(QRect(window, grab.size())), middle, 0xFF90CAF9), 0.5);
    press(QStringLiteral("Left"));
    game->settle(600ms);
    EXPECT_DOUBLE_EQ(game->state()["help"].toObject()["page"].toDouble(), 0.0);
    EXPECT_GT(shareOf(x->screenshot(QRect(window, grab.size())), middle, 0xFFEF9A9A), 0.5);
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
        x->click(button.x(), button.y());
        ASSERT_TRUE(helpOpen().contains("help"));
        game->settle(300ms); // the fade-in is over: the panel stands in its place
        QJsonObject state = game->state();
        if (close.withOk) {
            const QPoint ok =
                screenPoint(state, state["help"].toObject()["ok"].toObject()["rect"].toArray());
            x->click(ok.x(), ok.y());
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

    // Tab to "How to Play" and Space opens it too; F1 as well.
    for (int i = 0; i < 4; ++i) {
        press(QStringLiteral("Tab"));
    }
    EXPECT_EQ(focusOf(game->state()), "howToPlayButton");
    press(QStringLiteral("space"));
    EXPECT_TRUE(helpOpen().contains("help"));
    press(QStringLiteral("Escape"));
    EXPECT_EQ(focusOf(helpGone()), "boardArea");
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
        x->wheel(centre.x(), centre.y(), 3, true);
        x->wheel(centre.x(), centre.y(), 2, false);
    }
    game->settle(300ms);
    const QJsonObject after = game->state();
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
    for (const char* key :
         {"Down", "Up", "End", "Home", "Next", "Prior", "space", "Return", "F4", "alt+Down"}) {
        SCOPED_TRACE(key);
        press(QString::fromLatin1(key));
        QJsonObject state = game->state();
        EXPECT_TRUE(state.contains("popup"));
        EXPECT_EQ(state["level"].toString(), start);
        press(QStringLiteral("Escape")); // closes it without choosing
        state = game->state();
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
    press(QStringLiteral("Return"));
    ASSERT_GE(game->waitForLine(ready, from), 0);
    const QJsonObject state = game->waitFor(
        [](const QJsonObject& s) { return s["loaded"].toBool() && focusOf(s) == "boardArea"; });
    EXPECT_EQ(state["level"].toString(), "Intro B (3×4)");
    EXPECT_EQ(state["loadsStarted"].toInt(), 2);
    EXPECT_EQ(focusOf(state), "boardArea");
}

TEST_F(RealWindow, ClickingAnEntryInTheOpenListStartsItsGame) {
    const QJsonObject screen = resizeTo(1000, 1000);
    // "Difficulty:", whose current entry is chosen again: that too starts a new game.
    const QPoint list =
        screenPoint(screen, screen["lists"].toArray()[1].toObject()["rect"].toArray());
    x->click(list.x(), list.y());
    QJsonObject state = game->waitFor([](const QJsonObject& s) { return s.contains("popup"); }, 3s);
    ASSERT_TRUE(state.contains("popup"));
    game->settle(300ms);
    state = game->state();
    const QJsonArray entries = state["popup"].toObject()["entries"].toArray();
    ASSERT_EQ(entries.size(), 5);
    const QRect hard = rectOf(entries[4].toObject()["rect"].toArray());
    const int from = static_cast<int>(game->lines().size());
    x->click(hard.center().x(), hard.center().y());
    ASSERT_GE(game->waitForLine(ready, from), 0);
    state = game->waitFor(
        [](const QJsonObject& s) { return s["loaded"].toBool() && focusOf(s) == "boardArea"; });
    EXPECT_EQ(state["lists"].toArray()[1].toObject()["value"].toString(), "Hard");
    EXPECT_EQ(state["loadsStarted"].toInt(), 2);
    EXPECT_EQ(focusOf(state), "boardArea");
}

TEST_F(RealWindow, EveryWindowShapeKeepsTheValuesLegibleAndTheBoardItsSize) {
    // The longest level names come last: choose "Level 12 (5×5)" from the keyboard first.
    press(QStringLiteral("Tab"));
    press(QStringLiteral("space"));
    press(QStringLiteral("End"));
    press(QStringLiteral("Return"));
    game->waitFor([](const QJsonObject& s) { return s["loaded"].toBool(); });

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

TEST_F(RealWindow, RestoreRescrambleAndNextLevelWorkFromTheKeyboard) {
    resizeTo(1000, 1000);
    for (const char* arrow : {"Left", "Right", "Up", "Down"}) {
        press(QString::fromLatin1(arrow));
    }
    ASSERT_GT(game->state()["moveCt"].toInt(), 0);

    const auto tabTo = [&](const char* name) {
        for (int i = 0; i < 8 && focusOf(game->state()) != name; ++i) {
            press(QStringLiteral("Tab"));
        }
        ASSERT_EQ(focusOf(game->state()), name);
    };
    tabTo("restoreButton");
    press(QStringLiteral("space"));
    QJsonObject state = game->state();
    EXPECT_EQ(state["moveCt"].toInt(), 0);
    EXPECT_EQ(focusOf(state), "boardArea");

    const QString key = state["puzzleKey"].toString();
    tabTo("rescrambleButton");
    press(QStringLiteral("space"));
    state = game->state();
    EXPECT_NE(state["puzzleKey"].toString(), key);
    EXPECT_EQ(state["loadsStarted"].toInt(), 1);
    EXPECT_EQ(focusOf(state), "boardArea");

    tabTo("nextLevelButton");
    press(QStringLiteral("space"));
    state = game->waitFor(
        [](const QJsonObject& s) { return s["loaded"].toBool() && focusOf(s) == "boardArea"; });
    EXPECT_EQ(state["level"].toString(), "Intro B (3×4)");
    EXPECT_EQ(state["loadsStarted"].toInt(), 2);
    EXPECT_EQ(focusOf(state), "boardArea");
}

TEST_F(RealWindow, CtrlQQuits) {
    press(QStringLiteral("ctrl+q"));
    EXPECT_TRUE(game->waitForExit(5s));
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

} // namespace
} // namespace vardello::e2e

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
