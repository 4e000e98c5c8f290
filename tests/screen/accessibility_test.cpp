// What a screen reader finds on the screen, read through Qt's accessibility interfaces: the
// window, the lists, the goal, the wordmark, the board's table after moves of every piece kind,
// the news each move, undo, redo, hint and the solving move send, and How to Play.
#include "screen/accessibility.h"

#include "board/animatedpuzzle.h"
#include "board/renderpuzzle.h"
#include "game/assetbundle.h"
#include "game/controller.h"
#include "screen/appshell.h"
#include "screen/boardarea.h"
#include "screen/boardnarrator.h"
#include "screen/dropdown.h"
#include "screen/howtoplaydialog.h"
#include "screen/myhomepage.h"
#include "screen/pager.h"
#include "screen/titleband.h"

#include "../board/boardfixtures.h"
#include "../support/eventloop.h"
#include "../support/screenteardown.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vardello {
namespace {

using testing::turnEventLoop;
using testing::turnEventLoopUntil;

// The pictures of the first design, copied from the compiled-in ones, and descriptions of its
// patches beside them.
class DescribedBundle {
public:
    // Copies the compiled-in pictures to the same relative path in a temporary folder, so a bundle
    // rooted there finds them under the names it already uses.
    DescribedBundle() {
        const QString folder = QStringLiteral("assets/images/design-practice-2x3");
        QDir().mkpath(_dir.filePath(folder));
        const QDir pictures(QStringLiteral(":/") + folder);
        for (const QString& file : pictures.entryList(QDir::Files)) {
            QFile::copy(pictures.filePath(file), _dir.filePath(folder + QLatin1Char('/') + file));
        }
        // Each line holds a tile key, a tab and the words for that patch. Key 6 gets words too,
        // yet the goal's last cell is expected to read "blank", not "white square".
        QFile patches(_dir.filePath(folder + QStringLiteral("/patches.txt")));
        EXPECT_TRUE(patches.open(QIODevice::WriteOnly));
        patches.write("1\tred square\n2\tgreen square\n3\tblue square\n4\tgold square\n"
                      "5\tgrey square\n6\twhite square\n");
    }
    // Every call makes a new bundle over the same folder, so this object has to outlive whoever
    // still reads pictures through one.
    std::shared_ptr<const AssetBundle> bundle() const {
        return std::make_shared<FolderAssetBundle>(_dir.path());
    }

private:
    // Deletes the folder and the copies when it is destroyed.
    QTemporaryDir _dir;
};

// Every accessibility event the game sends, as the screen reader would get it.
struct Heard {
    QAccessible::Event type;
    // Only compared by address with the board area and never dereferenced, so an entry may outlast
    // its object.
    QObject* object;
    QAccessible::Role role;
    int row;    // of a cell, else -1
    int column; // of a cell, else -1
    QString name;
    QString description;
};
// The list sits outside the fixture because listen is a plain function with no object to store
// into. It is shared by the whole process, so a test clears it before the step it wants to
// observe.
std::vector<Heard>& heard() {
    static std::vector<Heard> events;
    return events;
}
// Copies the role, name and description while the event is being sent. Reading them later would
// give the text of a newer state, and a test could no longer tell which event announced what.
void listen(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    // An event without an interface keeps these defaults, so it still counts as an event but
    // matches neither a cell nor a notification.
    Heard entry{event->type(), event->object(), QAccessible::NoRole, -1, -1, {}, {}};
    if (iface != nullptr) {
        entry.role = iface->role();
        entry.name = iface->text(QAccessible::Name);
        // Null for anything but a table cell, which leaves row and column at -1; the tests pick
        // out cells by row >= 0.
        if (QAccessibleTableCellInterface* cell = iface->tableCellInterface()) {
            entry.row = cell->rowIndex();
            entry.column = cell->columnIndex();
        }
        entry.description = iface->text(QAccessible::Description);
    }
    heard().push_back(entry);
}

// Qt's accessibility cache owns the interface, so callers don't delete it. Asking again for the
// same living object gives the same pointer, which the comparisons of parents and children below
// rely on.
QAccessibleInterface* accessibleOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(iface, nullptr);
    return iface;
}

// Starts each test with a solved board of 2 rows by 3 columns on screen, the board focused and no
// events recorded.
class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override {
        installAccessibility();
        // Set before the screen exists, so events from building and showing it are recorded too;
        // the clear at the end of SetUp drops them.
        watchAccessibilityEvents(listen);
        screen = std::make_unique<MyHomePage>(pictures.bundle());
        // The expected texts count from a board already in its goal state, with 0 moves and the
        // blank at row 2, column 3. A scrambled start would make them all wrong.
        screen->controller().selectDifficulty("Solved");
        screen->resize(600, 1000);
        screen->show();
        // A widget gets keyboard focus only inside the active window, and the moves test expects
        // the board to have it.
        QApplication::setActiveWindow(screen.get());
        // The pictures load while the event loop turns, so the board is not there right after
        // show().
        ASSERT_TRUE(turnEventLoopUntil([this] {
            return screen->controller().imagesLoaded() && screen->boardArea()->board() != nullptr;
        }));
        turnEventLoop();
        // Focus comes before the clear, so the events that focusing sends are not taken for a
        // test's own.
        screen->boardArea()->setFocus();
        heard().clear();
    }
    void TearDown() override {
        // The screen goes while the handler is still set; events sent on the way out land in the
        // static list, which outlives every fixture.
        testing::takeDownScreen(screen);
        watchAccessibilityEvents(nullptr);
    }
    QAccessibleInterface* board() const { return accessibleOf(screen->boardArea()); }
    QString cell(int row, int column) const {
        QAccessibleInterface* found = board()->tableInterface()->cellAt(row, column);
        return found == nullptr ? QString() : found->text(QAccessible::Name);
    }

    // Declared before the screen so that it is destroyed after it: the folder must exist as long
    // as the screen may read from it.
    DescribedBundle pictures;
    std::unique_ptr<MyHomePage> screen;
};

TEST_F(ScreenReader, NamesTheWindowTheListsTheGoalAndTheWordmark) {
    MainWindow window;
    QAccessibleInterface* frame = accessibleOf(&window);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), "Vardello");

    const std::pair<DropDown*, const char*> lists[] = {{screen->levelList(), "Tile Layout:"},
                                                       {screen->difficultyList(), "Difficulty:"},
                                                       {screen->designList(), "Image:"}};
    for (const auto& [list, label] : lists) {
        SCOPED_TRACE(label);
        QAccessibleInterface* iface = accessibleOf(list);
        // The argument filters the relations down to labels. Each entry pairs the related
        // interface with the kind of relation, so first is the caption's own interface.
        const auto labels = iface->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front().first->text(QAccessible::Name), label);
        EXPECT_EQ(iface->text(QAccessible::Value), list->currentText());
    }

    QAccessibleInterface* goal = accessibleOf(screen->thumbnail());
    EXPECT_EQ(goal->role(), QAccessible::Graphic);
    EXPECT_EQ(goal->text(QAccessible::Name),
              "Goal, 2 rows of 3. Row 1: red square; green square; blue square. "
              "Row 2: gold square; grey square; blank.");

    const auto* title = screen->findChild<TitleBand*>();
    ASSERT_NE(title, nullptr);
    QStringList names;
    for (QObject* part : title->children()) {
        // A title band's children can include objects that are not widgets, such as a layout, and
        // these are left out.
        if (part->isWidgetType()) {
            names << accessibleOf(part)->text(QAccessible::Name);
        }
    }
    EXPECT_TRUE(names.contains("Vardello")) << names.join(" | ").toStdString();
}

TEST_F(ScreenReader, TheBoardIsATableOfItsCellsWithItsStateAsDescription) {
    QAccessibleInterface* table = board();
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), "Board");
    EXPECT_EQ(table->text(QAccessible::Description), "Solved in 0 moves!");
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), 2);
    EXPECT_EQ(table->tableInterface()->columnCount(), 3);
    // The cells, then the board's news as a notification.
    ASSERT_EQ(table->childCount(), 7);
    // Two rows of three cells take the indices 0 to 5, so the news comes right after them at 6.
    QAccessibleInterface* news = table->child(6);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->role(), QAccessible::Notification);
    EXPECT_EQ(news->text(QAccessible::Name), "Solved in 0 moves!");
    EXPECT_EQ(table->indexOfChild(news), 6);
    // Children run row after row; each knows its place and its table.
    QAccessibleInterface* last = table->child(5);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->role(), QAccessible::Cell);
    // Child 5 in rows of three is row 5 / 3 = 1 and column 5 % 3 = 2. Indices count from 0 but
    // spoken names from 1, hence "row 2, column 3".
    EXPECT_EQ(last->tableCellInterface()->rowIndex(), 1);
    EXPECT_EQ(last->tableCellInterface()->columnIndex(), 2);
    EXPECT_EQ(last->parent(), table);
    EXPECT_EQ(table->indexOfChild(last), 5);
    EXPECT_EQ(last->text(QAccessible::Name), "row 2, column 3: blank");
    QAccessibleInterface* first = table->child(0);
    // The words from patches.txt arrive as the cell's description, while its name tells the place
    // and what is there.
    EXPECT_EQ(first->text(QAccessible::Description), "red square");
    EXPECT_TRUE(table->rect().contains(first->rect())) << "a cell lies on the board";
    // A round trip: the centre of the cell's rectangle, in screen coordinates, must lead back to
    // the same interface.
    EXPECT_EQ(table->childAt(first->rect().center().x(), first->rect().center().y()), first);
}

// Each step of a short game, and what the focused board tells the screen reader about it.
TEST_F(ScreenReader, MovesUndoRedoHintAndTheSolvingMoveReachTheFocusedBoard) {
    struct Step {
        const char* what;
        std::function<void(MyHomePage&)> act;
        QString description;
        // Zero-based row and column of the cells whose names must change, no more and no fewer:
        // {1, 1} is read out as row 2, column 2.
        std::set<std::pair<int, int>> renamedCells;
    };
    // The inner lambda copies the key, since it runs long after this call has returned.
    const auto key = [](Qt::Key pressed) {
        return [pressed](MyHomePage& shown) { QTest::keyClick(shown.boardArea(), pressed); };
    };
    const auto shifted = [](Qt::Key pressed) {
        return [pressed](MyHomePage& shown) {
            QTest::keyClick(shown.boardArea(), pressed, Qt::ShiftModifier);
        };
    };
    // The steps share one game, so their order matters. The blank starts at row 2, column 3, with
    // nothing to its right or below to slide in. Right moves the grey square into it: 4 of 5
    // patches in place, the blank not counted. Undo takes the count back to 0 and redo to 1, the
    // hint adds nothing, and Left solves the game as move 2.
    const Step steps[] = {
        {"an arrow that moves nothing",
         key(Qt::Key_Left),
         "Nothing slides left. Solved in 0 moves!",
         {}},
        {"a line that cannot go", shifted(Qt::Key_Up), "No line slides up. Solved in 0 moves!", {}},
        {"a move",
         key(Qt::Key_Right),
         "Slid right from row 2, column 2 to row 2, column 3. "
         "Moves = 1; 4 of 5 patches in place; the blank at row 2, column 2.",
         {{1, 1}, {1, 2}}},
        {"an undo",
         [](MyHomePage& shown) { shown.undoAction()->trigger(); },
         "Undo: slid left from row 2, column 3 to row 2, column 2, in place. Solved in 0 moves!",
         {{1, 1}, {1, 2}}},
        {"a redo",
         [](MyHomePage& shown) { shown.redoAction()->trigger(); },
         "Redo: slid right from row 2, column 2 to row 2, column 3. "
         "Moves = 1; 4 of 5 patches in place; the blank at row 2, column 2.",
         {{1, 1}, {1, 2}}},
        {"a hint",
         [](MyHomePage& shown) { shown.hintAction()->trigger(); },
         "Hint: click row 2, column 3; it slides left.",
         {}},
        {"the solving move",
         key(Qt::Key_Left),
         "Slid left from row 2, column 3 to row 2, column 2, in place. Solved in 2 moves!",
         {{1, 1}, {1, 2}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Without this, an event of an earlier step could satisfy the checks of this one.
        heard().clear();
        step.act(*screen);
        // Compares the description stored with the event, so the board must already have had its
        // new text when it announced the change.
        const auto told = [this, &step] {
            for (const Heard& event : heard()) {
                if (event.type == QAccessible::DescriptionChanged &&
                    event.object == screen->boardArea() && event.description == step.description) {
                    return true;
                }
            }
            return false;
        };
        // The hint is found off the UI thread.
        EXPECT_TRUE(turnEventLoopUntil(told))
            << board()->text(QAccessible::Description).toStdString();
        // Still the same after the wait: no later news has replaced it.
        EXPECT_EQ(board()->text(QAccessible::Description), step.description);
        // A set, so a cell announced twice counts once, and a step that moves nothing must leave
        // it empty.
        std::set<std::pair<int, int>> renamed;
        bool shown = false; // the news shows anew as a notification
        for (const Heard& event : heard()) {
            if (event.type == QAccessible::NameChanged && event.row >= 0) {
                renamed.insert({event.row, event.column});
            }
            shown = shown ||
                    (event.type == QAccessible::ObjectShow &&
                     event.role == QAccessible::Notification && event.name == step.description);
        }
        EXPECT_TRUE(shown);
        EXPECT_EQ(renamed, step.renamedCells);
    }
    EXPECT_TRUE(screen->boardArea()->hasFocus());
}

TEST_F(ScreenReader, HowToPlayIsADialogShowingOnlyThePageOnScreen) {
    screen->howToPlayButton()->click();
    HowToPlayDialog* dialog = screen->helpDialog();
    ASSERT_NE(dialog, nullptr);
    // Ends the opening fade at once, so the checks need not wait for it.
    dialog->finishFade();
    QAccessibleInterface* iface = accessibleOf(dialog);
    EXPECT_EQ(iface->role(), QAccessible::Dialog);
    EXPECT_EQ(iface->text(QAccessible::Name), "How to Play");
    EXPECT_TRUE(accessibleOf(dialog->okButton())->state().defaultButton);

    Pager* pager = dialog->pager();
    // Pages count from 0 and titles from 1, so page 2 is "3 of 6". Page 0 is checked as the dialog
    // opens it, without a turn.
    const std::pair<int, const char*> turns[] = {{0, "Puzzle Elements (1 of 6)"},
                                                 {2, "Movement (3 of 6)"}};
    for (const auto& [page, title] : turns) {
        SCOPED_TRACE(page);
        heard().clear();
        if (page > 0) {
            pager->animateToPage(page);
            // Jumps to the end of the animation instead of waiting for it to play.
            pager->animation()->setCurrentTime(Pager::animationMs);
        }
        // The page in the middle, then its text as a notification, shown anew on each turn.
        QAccessibleInterface* pages = accessibleOf(pager);
        ASSERT_EQ(pages->childCount(), 2);
        EXPECT_EQ(pages->child(0)->object(), pager->page(page));
        QAccessibleInterface* news = pages->child(1);
        EXPECT_EQ(news->role(), QAccessible::Notification);
        // The space after the title shows that the name goes on with the page's text.
        EXPECT_TRUE(news->text(QAccessible::Name).startsWith(QLatin1String(title) + ' '));
        for (int other = 0; other < pager->count(); ++other) {
            // Only the current page may count as visible, or a screen reader would also read the
            // pages that are off screen.
            EXPECT_EQ(accessibleOf(pager->page(other))->state().invisible, other != page);
        }
        // The focused panel is named after the page.
        EXPECT_EQ(accessibleOf(dialog->panel())->text(QAccessible::Name), title);
        const bool shown = std::any_of(heard().begin(), heard().end(), [&](const Heard& event) {
            return event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification;
        });
        // The first page was already there when the events were cleared, so only a real turn may
        // announce the news again.
        EXPECT_EQ(shown, page > 0);
    }
    // The loop ended on page 2, so this is text from the Movement page.
    EXPECT_TRUE(accessibleOf(pager)
                    ->child(1)
                    ->text(QAccessible::Name)
                    .contains("1. Click on tiles to move them in a line toward the blank."));
}

// The cells of boards with every kind of piece, after a few arrow-key moves.
TEST(BoardCells, NameWhatTheyHoldAndWhereItBelongs) {
    // This test does without the fixture, so it installs the interfaces itself and can run alone.
    installAccessibility();
    struct Case {
        const char* what;
        int colCt;
        int rowCt;
        const char* layout;
        std::vector<Direction> moves;
        // The column comes first, then the row, both from 0: {3, 2} is row 3, column 4.
        Point cell;
        const char* name;
    };
    const Direction right = Direction::Right;
    const Direction down = Direction::Down;
    const char* intro = "1 2 3 4 5 6 7 8 9 10 11 (x 12)";
    // One piece over two cells. Two moves down bring the blank to row 1, column 4; the move right
    // then takes the piece from columns 2 and 3 to 3 and 4 and leaves column 2 blank.
    const char* merged = "1 (h 2 3) 4 5 6 7 8 9 10 11 (x 12)";
    // A repeated number means patches that look the same. Both 2s may lie in row 1, column 2 or 3,
    // so the name gives both homes, and either counts as in place.
    const char* ring = "1 2 2 3 4 5 5 6 7 8 8 (x 9)";
    const Case cases[] = {
        {"unit in place",
         4,
         3,
         intro,
         {},
         {0, 0},
         "row 1, column 1: the patch of row 1, column 1, in place"},
        {"unit moved",
         4,
         3,
         intro,
         {right},
         {3, 2},
         "row 3, column 4: the patch of row 3, column 3"},
        {"blank", 4, 3, intro, {right}, {2, 2}, "row 3, column 3: blank"},
        {"fixed",
         4,
         3,
         "1 2 3 4 5 (f 6) 7 8 9 10 11 (x 12)",
         {},
         {1, 1},
         "row 2, column 2: the patch of row 2, column 2, in place, fixed"},
        {"merged, left cell",
         4,
         3,
         merged,
         {},
         {1, 0},
         "row 1, column 2: the patch of row 1, column 2, in place, merged with the cell to its "
         "right"},
        {"merged, moved",
         4,
         3,
         merged,
         {down, down, right},
         {3, 0},
         "row 1, column 4: the patch of row 1, column 3, merged with the cell to its left"},
        {"merged, blank behind it",
         4,
         3,
         merged,
         {down, down, right},
         {1, 0},
         "row 1, column 2: blank"},
        {"look-alike",
         4,
         3,
         ring,
         {},
         {1, 0},
         "row 1, column 2: the patch of row 1, column 2 or row 1, column 3, in place"},
        {"look-alike moved",
         4,
         3,
         ring,
         {down, down, right},
         {3, 0},
         "row 1, column 4: the patch of row 1, column 2 or row 1, column 3"},
        {"vertical look-alikes",
         4,
         4,
         "1 2 3 4 5 (v 6 7) 7 8 9 6 10 11 12 13 (x 14)",
         {},
         {1, 2},
         "row 3, column 2: the patch of row 2, column 3 or row 3, column 2, in place, "
         "merged with the cell above"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        auto game = std::make_shared<Game>(test::parse(row.colCt, row.rowCt, row.layout));
        for (Direction d : row.moves) {
            // A refused move would leave a different board from the one the expected name
            // describes, so the test stops there.
            ASSERT_TRUE(game->shift(d));
        }
        // A new area for each case, never shown: the names must come from the game's state and not
        // from what has been painted.
        BoardArea area;
        area.resize(400, 400);
        area.setBoard(new AnimatedPuzzle(game, test::solidImages()));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&area);
        ASSERT_NE(table, nullptr);
        ASSERT_NE(table->tableInterface(), nullptr);
        // cellAt takes the row first, so y goes before x.
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row.cell.y, row.cell.x);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), row.name);
    }
}

} // namespace
} // namespace vardello
