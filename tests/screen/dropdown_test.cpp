// The drop-down list: a closed list never changes its choice by itself; it opens, and the open
// list chooses.
#include "screen/dropdown.h"

#include "../support/eventloop.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>

namespace vardello {
namespace {

using testing::turnEventLoop;

// Each test starts with a shown, focused list standing on "Easy", the middle of five entries, so a
// stray step up or down would change the text. The font size is set before the resize because the
// size hint depends on it.
class ClosedList : public ::testing::Test {
protected:
    void SetUp() override {
        list.setEntries({"Solved", "Trivial", "Easy", "Medium", "Hard"}, "Easy");
        list.setFontSize(20);
        list.resize(list.sizeHint());
        list.show();
        list.setFocus();
        turnEventLoop();
    }
    void TearDown() override {
        list.hidePopup();
        turnEventLoop();
    }
    // The view sits in the popup, so it is visible only while the list is open.
    bool isOpen() const { return list.view()->isVisible(); }

    DropDown list;
};

TEST_F(ClosedList, TheWheelChangesNothing) {
    QSignalSpy chosen(&list, &QComboBox::activated);
    // Two notches down and three up do not cancel out: a plain QComboBox would go from "Easy" to
    // "Hard" and back past it to "Trivial", so the text check below would notice.
    for (const int delta : {-120, -120, 120, 120, 120}) {
        QWheelEvent wheel(QPointF(5, 5), list.mapToGlobal(QPointF(5, 5)), {}, {0, delta},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&list, &wheel);
    }
    EXPECT_EQ(list.currentText(), "Easy");
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_FALSE(isOpen());
}

TEST_F(ClosedList, KeysOpenItWithoutChoosing) {
    QSignalSpy chosen(&list, &QComboBox::activated);
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    // M and H are the first letters of "Medium" and "Hard", which a plain QComboBox would jump to
    // by keyboard search; here they neither open the list nor change it.
    for (const Press press :
         {Press{Qt::Key_Down, {}, true}, Press{Qt::Key_Up, {}, true},
          Press{Qt::Key_PageDown, {}, true}, Press{Qt::Key_PageUp, {}, true},
          Press{Qt::Key_Home, {}, true}, Press{Qt::Key_End, {}, true},
          Press{Qt::Key_Space, {}, true}, Press{Qt::Key_Return, {}, true},
          Press{Qt::Key_F4, {}, true}, Press{Qt::Key_Down, Qt::AltModifier, true},
          Press{Qt::Key_M, {}, false}, Press{Qt::Key_H, {}, false}, Press{Qt::Key_Left, {}, false},
          Press{Qt::Key_Right, {}, false}}) {
        SCOPED_TRACE(press.key);
        QTest::keyClick(&list, press.key, press.modifiers);
        turnEventLoop();
        EXPECT_EQ(isOpen(), press.opens);
        EXPECT_EQ(list.currentText(), "Easy");
        // Closed again so that the next key meets a closed list; the spy keeps counting across all
        // the presses.
        list.hidePopup();
        turnEventLoop();
    }
    EXPECT_EQ(chosen.count(), 0);
}

TEST_F(ClosedList, TheOpenListChoosesWithEnterAndEscapeClosesWithoutChoosing) {
    QSignalSpy chosen(&list, &QComboBox::activated);
    QTest::keyClick(&list, Qt::Key_Space);
    turnEventLoop();
    // Stops here if the popup did not open, since the keys below go to its view and would prove
    // nothing.
    ASSERT_TRUE(isOpen());
    QTest::keyClick(list.view(), Qt::Key_Escape);
    turnEventLoop();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(chosen.count(), 0);

    QTest::keyClick(&list, Qt::Key_Space);
    turnEventLoop();
    ASSERT_TRUE(isOpen());
    // The open list starts at the current entry, so one step down from "Easy" reaches "Medium".
    QTest::keyClick(list.view(), Qt::Key_Down);
    QTest::keyClick(list.view(), Qt::Key_Return);
    turnEventLoop();
    EXPECT_FALSE(isOpen());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(list.currentText(), "Medium");

    // Choosing the entry already shown is a choice too.
    QTest::keyClick(&list, Qt::Key_Space);
    turnEventLoop();
    QTest::keyClick(list.view(), Qt::Key_Return);
    turnEventLoop();
    // The count is cumulative: one choice from before and one now. QComboBox::activated reports a
    // choice even when the index stays the same, unlike currentIndexChanged.
    EXPECT_EQ(chosen.count(), 2);
    EXPECT_EQ(list.currentText(), "Medium");
}

TEST(DropDownSize, EveryEntryFitsInTheWidthItAsksFor) {
    DropDown list;
    list.setEntries({"4×4 quilt", "4×4 bullseye", "4×4 plus-sign"}, "4×4 plus-sign");
    for (const double size : {37.5, 37.0, 30.0, 22.5, 18.0}) {
        SCOPED_TRACE(size);
        list.setFontSize(size);
        // The hint is taken once per font size, before the entries are stepped through, so it has
        // to suit the widest entry and not just the current one.
        list.resize(list.sizeHint());
        for (int i = 0; i < list.count(); ++i) {
            list.setCurrentIndex(i);
            EXPECT_TRUE(list.showsWholeValue()) << list.currentText().toStdString();
        }
    }
}

TEST(DropDownSize, ValueAndArrowWithAThinFrame) {
    DropDown list;
    list.setEntries({"Intro A (2×3)", "Level 12 (5×5)"}, "Intro A (2×3)");
    list.setFontSize(30);
    const QFontMetricsF metrics(list.font());
    // Text widths are fractional and are rounded up, so the last glyph is not cut off. At text
    // size 30 the arrow takes 36 and each side of the frame 4.5, rounded to 5.
    const int widest = static_cast<int>(std::ceil(std::max(
        metrics.horizontalAdvance("Intro A (2×3)"), metrics.horizontalAdvance("Level 12 (5×5)"))));
    // The widest value, the arrow (1.2 × the text size) and a frame of 0.15 × it either side.
    EXPECT_EQ(list.sizeHint().width(), widest + 36 + 2 * 5);
    list.resize(list.sizeHint());
    list.setCurrentIndex(1);
    EXPECT_TRUE(list.showsWholeValue());
    // Twenty pixels under the hint is too narrow for the entry at index 1, which shows that
    // showsWholeValue can also answer false.
    list.resize(list.sizeHint().width() - 20, list.sizeHint().height());
    EXPECT_FALSE(list.showsWholeValue());
}

} // namespace
} // namespace vardello
