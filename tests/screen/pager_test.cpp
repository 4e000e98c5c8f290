// Tests of the horizontal pager: page placement, drags that settle on a page, animated changes.
#include "screen/pager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <algorithm>

namespace vardello {
namespace {

constexpr int pagerWidth = 500; // pages of 400, strips of 50 at the sides
constexpr int pagerHeight = 300;
constexpr double pageWidth = 400.0;

class PagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 6; ++i) {
            pager.addPage(new QWidget);
        }
        pager.resize(pagerWidth, pagerHeight);
        pager.show();
    }

    // Runs the page animation to its end, as if its 400 ms had passed.
    void finishGlide() {
        if (pager.animation()->state() != QAbstractAnimation::Stopped) {
            pager.animation()->setCurrentTime(Pager::animationMs);
        }
    }

    void mouse(QEvent::Type type, double x, quint64 timestamp) {
        const QPointF point(x, pagerHeight / 2.0);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, pager.mapToGlobal(point), button, held, Qt::NoModifier);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(&pager, &event);
    }

    Pager pager;
};

TEST_F(PagerTest, PagesFillFourFifthsWithTheNeighboursPeekingIn) {
    struct Case {
        double position;
        int page;
        QRect expected;
    };
    const Case cases[] = {
        {2.0, 2, QRect(50, 0, 400, pagerHeight)},   // centred
        {2.0, 1, QRect(-350, 0, 400, pagerHeight)}, // its right strip shows at the left
        {2.0, 3, QRect(450, 0, 400, pagerHeight)},
        {2.5, 3, QRect(250, 0, 400, pagerHeight)}, // half way, both halves in view
        {0.0, 0, QRect(50, 0, 400, pagerHeight)},  // nothing before the first page
        {5.0, 5, QRect(50, 0, 400, pagerHeight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << ", page " << c.page);
        pager.setCurrentPage(c.position);
        EXPECT_EQ(pager.page(c.page)->geometry(), c.expected);
    }
}

TEST_F(PagerTest, DragFollowsThePointerAndSettlesOnAWholePage) {
    // dx is in pages (negative: the pointer moves left, towards later pages). A fling lets go
    // while still moving; a drop lets go after resting 200 ms.
    struct Case {
        const char* name;
        double startPage;
        double dx;
        bool fling;
        double expected;
    };
    const Case cases[] = {
        {"short drop goes back", 2, -0.3, false, 2},   {"long drop goes on", 2, -0.6, false, 3},
        {"long drop to the right", 2, 0.6, false, 1},  {"short fling goes on", 2, -0.2, true, 3},
        {"short fling to the right", 2, 0.2, true, 1}, {"long fling goes on", 2, -0.7, true, 3},
        {"no page before the first", 0, 0.4, true, 0}, {"no page after the last", 5, -0.4, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pager.setCurrentPage(c.startPage);
        const double x0 = 250;
        const double end = x0 + c.dx * pageWidth;
        mouse(QEvent::MouseButtonPress, x0, 1000);
        // Ten moves, 10 ms apart.
        for (int step = 1; step <= 10; ++step) {
            mouse(QEvent::MouseMove, x0 + (end - x0) * step / 10.0,
                  1000 + static_cast<quint64>(10 * step));
        }
        EXPECT_NEAR(pager.currentPage(),
                    std::clamp(c.startPage - c.dx, 0.0, static_cast<double>(pager.count() - 1)),
                    1.0 / pageWidth);
        mouse(QEvent::MouseButtonRelease, end, c.fling ? 1101 : 1300);
        finishGlide();
        EXPECT_EQ(pager.currentPage(), c.expected);
    }
}

TEST_F(PagerTest, FlingBackwardsAfterALongDragReturns) {
    // Dragged 0.7 of the way to the next page, then thrown back: the throw decides.
    pager.setCurrentPage(2);
    mouse(QEvent::MouseButtonPress, 400, 1000);
    mouse(QEvent::MouseMove, 120, 1100);
    mouse(QEvent::MouseMove, 140, 1400);
    mouse(QEvent::MouseMove, 160, 1410);
    mouse(QEvent::MouseButtonRelease, 170, 1415);
    finishGlide();
    EXPECT_EQ(pager.currentPage(), 2.0);
}

TEST_F(PagerTest, ClickWithoutDragLeavesThePage) {
    pager.setCurrentPage(3);
    mouse(QEvent::MouseButtonPress, 250, 1000);
    mouse(QEvent::MouseMove, 251, 1010); // within the click's tolerance
    mouse(QEvent::MouseButtonRelease, 251, 1020);
    EXPECT_EQ(pager.animation()->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(pager.currentPage(), 3.0);
}

TEST_F(PagerTest, AnimationEasesToTheTargetAndRestartsFromWhereItIs) {
    pager.animateToPage(4);
    QVariantAnimation* animation = pager.animation();
    animation->pause(); // the test moves the clock, not the event loop
    animation->setCurrentTime(Pager::animationMs / 2);
    // The ease-in-out curve is symmetric: half the time, half the way.
    EXPECT_NEAR(pager.currentPage(), 2.0, 1e-6);
    animation->setCurrentTime(Pager::animationMs / 4);
    EXPECT_LT(pager.currentPage(), 1.0); // slow start

    const double caught = pager.currentPage();
    pager.animateToPage(0);
    EXPECT_EQ(pager.currentPage(), caught); // no jump when a new target is set
    animation->pause();
    animation->setCurrentTime(Pager::animationMs - 1);
    EXPECT_GT(pager.currentPage(), 0.0);
    animation->setCurrentTime(Pager::animationMs);
    EXPECT_EQ(pager.currentPage(), 0.0);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Stopped);
}

TEST_F(PagerTest, TargetsOutsideThePagesAreClamped) {
    const struct {
        int start;
        int target;
        double expected;
    } cases[] = {{2, 99, 5}, {2, -3, 0}, {0, -1, 0}, {5, 6, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target);
        pager.setCurrentPage(c.start);
        pager.animateToPage(c.target);
        finishGlide();
        EXPECT_EQ(pager.currentPage(), c.expected);
    }
}

} // namespace
} // namespace vardello
