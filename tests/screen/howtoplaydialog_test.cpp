// Tests of the how-to-play dialog: closing once, paging by keys and drags, blocking the screen,
// sizes that follow the window, and the texts of the six pages.
#include "screen/howtoplaydialog.h"

#include "screen/pager.h"

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vardello {
namespace {

// Runs the event loop until the condition holds (or gives up after a generous bound).
bool processUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before the clock, so one that already holds returns true without
    // processing an event. After five seconds without it the result is false, which the callers
    // turn into a failed assertion.
    while (!condition()) {
        if (timer.hasExpired(5000)) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Lets every pending layout pass run, the nested ones included.
void settleLayouts() {
    // Handling one layout request can post another for a nested layout, so a single pass may leave
    // inner widgets at old sizes. The bound is fixed; passes with nothing pending do no work.
    for (int pass = 0; pass < 8; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

// Delivers only the press, synchronously, with no release after it. The event carries no text, so
// the receiver has to recognise the key by its code; autoRepeat marks it as one of the repeats a
// held key produces.
void pressKey(QWidget* target, int key, bool autoRepeat = false) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

// A mouse event delivered as the window would: to the widget under the point, from where it
// travels up the parents until one takes it.
void sendMouse(QWidget* window, QWidget* receiver, QEvent::Type type, QPoint inWindow,
               quint64 timestamp) {
    const QPointF local = receiver->mapFrom(window, QPointF(inWindow));
    // Qt reports the button that caused an event apart from those held after it. A move has no
    // causing button but still holds the left one, and a release names the left button while none
    // is held any more. Without the held button a move would be mere hovering and not part of a
    // drag.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, local, window->mapToGlobal(QPointF(inWindow)), button, held,
                      Qt::NoModifier);
    // Set by hand, so that a drag has the same timing on each run, however fast the machine is.
    event.setTimestamp(timestamp);
    QApplication::sendEvent(receiver, &event);
}

// Shows a window with one button of its own and opens the dialog over it. The tests step past
// fades and page glides by hand instead of waiting for them, count the closed signals and the
// clicks on the covered button, and hold the dialog in a QPointer, which turns null when the
// dialog is deleted.
class HelpDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(800, 600);
        // A control of the screen under the dialog's shade, to see that nothing reaches it.
        screenButton = new QPushButton(QStringLiteral("Restore"), &window);
        screenButton->setGeometry(0, 0, 200, 60);
        QObject::connect(screenButton, &QPushButton::clicked, [this] { ++screenClicks; });
        window.show();
        window.activateWindow();
        // QApplication::focusWidget() can name a widget only while a window is active, and open()
        // checks it right away. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(processUntil([this] { return QApplication::activeWindow() == &window; }));
    }

    // Opens the dialog and skips its fade-in.
    HowToPlayDialog* open() {
        dialog = HowToPlayDialog::open(&window);
        QObject::connect(dialog, &HowToPlayDialog::closed, [this] { ++closedCount; });
        dialog->finishFade();
        EXPECT_EQ(QApplication::focusWidget(), dialog->panel());
        return dialog;
    }

    // Skips the fade-out and lets the dialog delete itself.
    void finishClosing() {
        if (dialog) {
            dialog->finishFade();
        }
        // deleteLater() takes effect only when its DeferredDelete event is delivered. Sending it
        // by hand destroys a closed dialog now, so that the caller can check dialog.isNull() at
        // once. A dialog that is still open has no such event waiting and stays alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Jumps a running page animation to its end: setting the time to the full duration delivers
    // the last value and stops it. A stopped animation is left alone, since an arrow on the first
    // or last page need not start one.
    void finishGlide() {
        QVariantAnimation* animation = dialog->pager()->animation();
        if (animation->state() != QAbstractAnimation::Stopped) {
            animation->setCurrentTime(Pager::animationMs);
        }
    }

    QWidget window;
    QPushButton* screenButton = nullptr;
    QPointer<HowToPlayDialog> dialog;
    int screenClicks = 0;
    int closedCount = 0;
};

TEST_F(HelpDialogTest, ArrowKeysStepFromTheNearestPage) {
    struct Case {
        double from;
        int key;
        bool autoRepeat;
        double expected;
    };
    const Case cases[] = {
        {1.4, Qt::Key_Right, false, 2}, // 0.4 of the way from page 2 to 3: on to page 3
        {1.6, Qt::Key_Right, false, 3}, // 0.6 of the way: page 4
        {1.5, Qt::Key_Right, false, 3}, // half way rounds up: page 4
        {1.5, Qt::Key_Left, false, 1},  {1.4, Qt::Key_Left, false, 0},
        {0.0, Qt::Key_Right, true, 1},  // a held key pages on each repeat
        {5.0, Qt::Key_Right, false, 5}, // no page after the sixth
        {0.0, Qt::Key_Left, false, 0},  // nor before the first
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << c.from << (c.key == Qt::Key_Left ? " left" : " right"));
        dialog->pager()->setCurrentPage(c.from);
        pressKey(dialog->panel(), c.key, c.autoRepeat);
        finishGlide();
        EXPECT_EQ(dialog->pager()->currentPage(), c.expected);
    }
    EXPECT_FALSE(dialog->isClosed());
}

// A held key arrives as one press followed by repeats, which keep coming while the dialog fades
// out. For a closing key all four events together must lead to one closed signal; the letter A,
// which closes nothing, is the counter-check.
TEST_F(HelpDialogTest, AHeldCloseKeyClosesOnce) {
    const struct {
        int key;
        bool closes;
    } cases[] = {
        {Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Space, true},
        {Qt::Key_Escape, true}, {Qt::Key_A, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << QKeySequence(c.key).toString().toStdString());
        closedCount = 0;
        open();
        pressKey(QApplication::focusWidget(), c.key);
        for (int repeat = 0; repeat < 3; ++repeat) {
            pressKey(QApplication::focusWidget(), c.key, true);
        }
        // isClosed() turns true with the key press already, while the closed signal and the
        // deletion come only once finishClosing() has ended the fade.
        EXPECT_EQ(dialog->isClosed(), c.closes);
        finishClosing();
        EXPECT_EQ(closedCount, c.closes ? 1 : 0);
        EXPECT_EQ(dialog.isNull(), c.closes);
        EXPECT_TRUE(window.isVisible());
        // Only the row for A still has a dialog here. It is closed so that no row leaves its
        // dialog behind.
        if (dialog) {
            dialog->requestClose();
            finishClosing();
        }
    }
}

TEST_F(HelpDialogTest, TabToOkThenEnterClosesOnce) {
    open();
    int okClicks = 0;
    QObject::connect(dialog->okButton(), &QPushButton::clicked, [&okClicks] { ++okClicks; });
    pressKey(dialog->panel(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog->okButton());
    pressKey(dialog->okButton(), Qt::Key_Return);
    // Both the button and the key listener heard the key; the dialog closes once all the same.
    EXPECT_EQ(okClicks, 1);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(closedCount, 0); // not before the fade-out has run
    finishClosing();
    EXPECT_EQ(closedCount, 1);
    EXPECT_TRUE(dialog.isNull());
}

// The dialog has two stops, the panel and OK, and Tab or Backtab from either leads to the other.
// The screen's own button could take the focus too, so a focus chain that leaked out of the dialog
// would show here.
TEST_F(HelpDialogTest, TabGoesRoundInsideTheDialog) {
    open();
    const struct {
        int key;
        QWidget* expected;
    } steps[] = {
        {Qt::Key_Tab, dialog->okButton()},
        {Qt::Key_Tab, dialog->panel()},
        {Qt::Key_Backtab, dialog->okButton()},
        {Qt::Key_Backtab, dialog->panel()},
    };
    for (const auto& step : steps) {
        pressKey(QApplication::focusWidget(), step.key);
        EXPECT_EQ(QApplication::focusWidget(), step.expected);
    }
}

TEST_F(HelpDialogTest, ArrowOnTheFocusedOkPagesOnce) {
    open();
    pressKey(dialog->panel(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog->okButton());
    // The key reaches the button and then the panel; only one of them may act on it.
    pressKey(dialog->okButton(), Qt::Key_Right);
    finishGlide();
    EXPECT_EQ(dialog->pager()->currentPage(), 1.0);
}

TEST_F(HelpDialogTest, TheShadeSwallowsClicksAndKeysStopAtTheDialog) {
    open();
    // Counts what reaches the screen's own root widget, the window.
    struct InputCounter : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
                ++count;
                break;
            default:
                break;
            }
            return false;
        }
    } screenInput;
    // The window is offered an event only when a child leaves it unaccepted and Qt passes it up
    // through the parents. A count of 0 therefore proves that the dialog took each kind of event
    // sent below, not merely that the covered button was spared.
    window.installEventFilter(&screenInput);

    const QPoint onShade(5, 5); // inside the margin, over the screen's button
    QWidget* receiver = window.childAt(onShade);
    // childAt() finds the topmost widget at the point. It must be the dialog itself, although the
    // button's area of 200 x 60 also covers (5, 5).
    ASSERT_EQ(receiver, dialog.data());
    sendMouse(&window, receiver, QEvent::MouseButtonPress, onShade, 1);
    sendMouse(&window, receiver, QEvent::MouseButtonRelease, onShade, 2);
    sendMouse(&window, receiver, QEvent::MouseButtonDblClick, onShade, 3);
    QWheelEvent wheel(QPointF(onShade), window.mapToGlobal(QPointF(onShade)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(receiver, &wheel);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, onShade, window.mapToGlobal(onShade));
    QApplication::sendEvent(receiver, &menu);
    pressKey(dialog->panel(), Qt::Key_A);
    pressKey(dialog->panel(), Qt::Key_Up);

    EXPECT_FALSE(dialog->isClosed());
    EXPECT_EQ(screenClicks, 0);
    EXPECT_EQ(screenInput.count, 0);
    EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));
    window.removeEventFilter(&screenInput);
}

// A new child is stacked above its earlier siblings, so the added widget would cover the dialog.
// The dialog has to come to the top again, which may take some events, hence the wait.
TEST_F(HelpDialogTest, StaysOverWidgetsTheScreenAddsLater) {
    open();
    // The screen rebuilds its arrangement when the window changes shape, open dialog or not.
    auto* added = new QWidget(&window);
    added->setGeometry(window.rect());
    added->show();
    const QPoint middle = window.rect().center();
    ASSERT_TRUE(processUntil([&] { return dialog->isAncestorOf(window.childAt(middle)); }));
}

// The first dialog is really gone before the second opens, so a page number remembered anywhere
// outside the dialog would be caught.
TEST_F(HelpDialogTest, ReopeningStartsOnTheFirstPage) {
    open();
    dialog->pager()->setCurrentPage(4);
    pressKey(dialog->panel(), Qt::Key_Escape);
    finishClosing();
    ASSERT_TRUE(dialog.isNull());
    open();
    EXPECT_EQ(dialog->pager()->currentPage(), 0.0);
}

// Each value follows from the shorter side: for 800 the h2 is 30 and the margin 40, for 1280 they
// are 48 and 64, which are the same shares. The number column shows the rounding: 1.25 x 30 is
// 37.5 and becomes 38, while 1.25 x 36 is exactly 45. Turning 1600 x 800 on its side must change
// nothing.
TEST_F(HelpDialogTest, SizesFollowTheWindowShape) {
    // Sizes whose shorter side gives whole pixel sizes.
    const struct {
        QSize window;
        int pageText;    // square: 0.75 x h2; portrait and landscape: h2
        int okText;      // h2
        int numberWidth; // 1.25 x the page text
        int margin;      // space1
    } cases[] = {
        {QSize(1280, 1280), 36, 48, 45, 64},
        {QSize(1600, 800), 30, 30, 38, 40},
        {QSize(800, 1600), 30, 30, 38, 40},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << " x " << c.window.height());
        window.resize(c.window);
        // The dialog follows the window by way of events, so its new size is waited for before
        // anything is measured.
        ASSERT_TRUE(processUntil([&] { return dialog->size() == c.window; }));
        EXPECT_EQ(dialog->panel()->geometry(),
                  QRect(QPoint(0, 0), c.window).adjusted(c.margin, c.margin, -c.margin, -c.margin));
        EXPECT_EQ(dialog->okButton()->font().pixelSize(), c.okText);
        for (int page = 0; page < dialog->pager()->count(); ++page) {
            for (const QLabel* label : dialog->pager()->page(page)->findChildren<QLabel*>()) {
                EXPECT_EQ(label->font().pixelSize(), c.pageText) << label->text().toStdString();
                // The number of a numbered row is the first label of its row.
                const auto* row = qobject_cast<QHBoxLayout*>(label->parentWidget()->layout());
                if (row != nullptr && row->itemAt(0)->widget() == label) {
                    EXPECT_EQ(label->width(), c.numberWidth) << label->text().toStdString();
                }
            }
        }
    }
}

TEST_F(HelpDialogTest, NoPageCutsItsTextOff) {
    // From the smallest window to the flattest landscape, where the longest page only fits once
    // its text steps down a little.
    const QSize windows[] = {QSize(360, 360),  QSize(600, 1000),  QSize(1000, 1000),
                             QSize(1600, 900), QSize(1640, 1000), QSize(700, 420)};
    open();
    for (const QSize& size : windows) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        window.resize(size);
        ASSERT_TRUE(processUntil([&] { return dialog->size() == size; }));
        settleLayouts();
        const int fullSize = static_cast<int>(std::lround(dialog->dimensions().dialogFontSize));
        for (int index = 0; index < dialog->pager()->count(); ++index) {
            const QWidget* page = dialog->pager()->page(index);
            for (const QLabel* label : page->findChildren<QLabel*>()) {
                SCOPED_TRACE(testing::Message() << "page " << index + 1 << ": "
                                                << label->text().left(30).toStdString());
                EXPECT_LE(label->font().pixelSize(), fullSize);
                // The height of a wrapping label depends on its width, so it is asked for the
                // width it really got; sizeHint() would answer for a width of the label's own
                // choosing. For a label that doesn't wrap, the hint is its real need.
                const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                     : label->sizeHint().height();
                EXPECT_GE(label->height(), needed);
                // A label's own geometry is relative to its direct parent, which need not be the
                // page, so the rectangle is mapped before the two are compared.
                const QRect onPage(label->mapTo(page, QPoint(0, 0)), label->size());
                EXPECT_TRUE(page->rect().contains(onPage));
            }
        }
    }
}

TEST_F(HelpDialogTest, AMouseDragTurnsThePage) {
    open();
    Pager* pager = dialog->pager();
    // Press on the text of the first page: the press must still reach the pager.
    const QPoint start = pager->mapTo(&window, QPoint(pager->width() / 2, 40));
    // The deepest widget under the point. The moves and the release below go to the same one even
    // after the pointer has left it, as Qt does while a button is held.
    QWidget* receiver = window.childAt(start);
    ASSERT_TRUE(pager->isAncestorOf(receiver));
    // The drag covers half the pager's width to the left in five equal moves, 20 apart in time:
    // the fifth reaches the full distance at 1100 and the release follows at 1110. From page 0
    // this must end on page 1 exactly.
    const int drag = pager->width() / 2;
    sendMouse(&window, receiver, QEvent::MouseButtonPress, start, 1000);
    for (int step = 1; step <= 5; ++step) {
        sendMouse(&window, receiver, QEvent::MouseMove, start - QPoint(drag * step / 5, 0),
                  1000 + static_cast<quint64>(20 * step));
    }
    sendMouse(&window, receiver, QEvent::MouseButtonRelease, start - QPoint(drag, 0), 1110);
    finishGlide();
    EXPECT_EQ(pager->currentPage(), 1.0);
}

// A label's text as the reader sees it, without the markup of its bold and italic runs.
QString plainText(const QLabel* label) {
    // Only rich text goes through the HTML reader. A plain label could come out changed, for
    // instance with its spaces folded, and some labels hold nothing but a space.
    if (label->textFormat() != Qt::RichText) {
        return label->text();
    }
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// The text of a page in reading order: one line per label, the number and text of a numbered
// row on one line.
QString layoutText(const QLayout* layout) {
    QStringList parts;
    // A label gives its text, while a widget with a layout of its own and a bare nested layout are
    // read by recursion. Spacers and widgets without a layout give nothing. The pieces are joined
    // by the kind of layout they sit in, so the labels "1." and "Unit tiles" in a horizontal row
    // become "1. Unit tiles".
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (const auto* label = qobject_cast<const QLabel*>(item->widget())) {
            parts << plainText(label);
        } else if (item->widget() != nullptr && item->widget()->layout() != nullptr) {
            parts << layoutText(item->widget()->layout());
        } else if (item->layout() != nullptr) {
            parts << layoutText(item->layout());
        }
    }
    const bool isRow = qobject_cast<const QHBoxLayout*>(layout) != nullptr;
    return parts.join(isRow ? QStringLiteral(" ") : QStringLiteral("\n"));
}

// Every run of a page's rich texts in the given style, in order.
QStringList runs(const QWidget* page, bool bold) {
    QStringList found;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        if (label->textFormat() != Qt::RichText) {
            continue;
        }
        QTextDocument document;
        document.setHtml(label->text());
        // A block is a paragraph and its fragments are the stretches of text that share one
        // format, so a bold word inside a sentence comes out as a run of its own.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (bold ? format.fontWeight() == QFont::Bold : format.fontItalic()) {
                    found << it.fragment().text();
                }
            }
        }
    }
    return found;
}

// Each entry spells out what layoutText() must return for one page. A line with a single space
// stands for a label with blank text, since spacers add no line. The bold runs are listed in
// reading order, beginning with the title.
TEST_F(HelpDialogTest, PagesShowTheirTexts) {
    const struct {
        const char16_t* text;
        QStringList bold;
    } pages[] = {
        {u"Puzzle Elements (1 of 6)\n"
         u" \n"
         u"Vardello is a sliding tile puzzle played on a square (or rectangular) grid.\n"
         u" \n"
         u"The grid is filled with various tiles:\n"
         u"1. Unit tiles that occupy 1 grid cell.\n"
         u"2. Merged tiles (horizontal or vertical rectangles) that move as single piece.\n"
         u"3. Fixed tiles (indicated by a circle in the center of the tile) which cannot move.\n"
         u"4. There is one cell that is empty \u2014 called the \"Blank\".",
         {"Puzzle Elements"}},
        {u"Puzzle Objective (2 of 6)\n"
         u" \n"
         u"1. The goal is to rearrange the tiles so as to match the (thumbnail) goal pattern.\n"
         u"2. The blank needs to be in the lower right corner in the final pattern.\n"
         u"3. When solved, the blank gets replaced by an extra image tile to complete the quilt "
         u"pattern.",
         {"Puzzle Objective"}},
        {u"Movement (3 of 6)\n"
         u" \n"
         u"1. Click on tiles to move them in a line toward the blank. It is possible to move an "
         u"entire line of tiles toward the blank.\n"
         u"2. Rectangular (merged) tiles can only move in the direction of their long axis.\n"
         u"3. A single click moving multiple tiles counts as 1 move in the Move Count.\n"
         u"4. Arrow keys can be used from a keyboard, but will only move 1 tile at a time, and "
         u"will only work with focus on the grid (use the 'Tab' key to shift focus until it is "
         u"on the grid).",
         {"Movement"}},
        {u"Puzzle Selection (4 of 6)\n"
         u" \n"
         u"1. Select a puzzle from the \"Tile Layout\" Menu: This defines the piece shapes (unit "
         u"and merged tiles) and fixed tiles (obstacles).\n"
         u"2. Select a \"Difficulty\" Setting: Solved, Trivial, Easy, Medium, Hard.\n"
         u"3. Select a Quilt Pattern from the \"Image\" menu. This sets the coloring pattern "
         u"overlaid on the tiles.\n"
         u"4. Each selection initializes a NEW (randomly scrambled) puzzle according to the "
         u"selections. The amount of scrambling depends on the difficulty level.\n"
         u"5. Use the Restore button to reset puzzle to the last scrambled state.\n"
         u"6. The Rescramble button creates a new random state (with the amount of scrambling "
         u"determined by the Difficulty selection).",
         {"Puzzle Selection", "Restore", "Rescramble"}},
        {u"Strategy Tips (5 of 6)\n"
         u" \n"
         u"1. Try starting with some corner and edge tiles.\n"
         u"2. Since the blank must end up in the lower right corner, leave the tiles in that "
         u"section until last.",
         {"Strategy Tips"}},
        {u"Final Notes (6 of 6)\n"
         u" \n"
         u"1. Grid puzzles such as these (with 1 blank) have a parity constraint:\n"
         u"It is not possible to swap EXACTLY 2 unit tiles, so all reachable positions involve "
         u"an even number of swaps.\n"
         u"2. Sometimes there are 2 or more tiles with identical color patterns. So if you've "
         u"nearly solved a puzzle, but 2 distinct tiles remain swapped, look for 2 identical "
         u"tiles to swap along with them.\n"
         u"[Not all puzzles & patterns have identical tiles, though.]\n"
         u" \n"
         u"Enjoy!!",
         {"Final Notes"}},
    };
    open();
    ASSERT_EQ(dialog->pager()->count(), 6);
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(testing::Message() << "page " << index + 1);
        const QWidget* page = dialog->pager()->page(index);
        EXPECT_EQ(layoutText(page->layout()).toStdString(),
                  QString::fromUtf16(pages[index].text).toStdString());
        EXPECT_EQ(runs(page, true), pages[index].bold);
        // The page's only italic run is its position, worked out from the index: index 0 gives "(1
        // of 6)".
        EXPECT_EQ(runs(page, false), QStringList{QStringLiteral("(%1 of 6)").arg(index + 1)});
    }
}

} // namespace
} // namespace vardello
