// The animation driver with time set by the test: runs, restarts, stops and notifications.
#include "board/animationdriver.h"

#include <gtest/gtest.h>

namespace vardello {
namespace {

using Status = AnimationDriver::Status;
using namespace std::chrono_literals;

// Holds the driver to its behaviour without a clock: a test starts a run, sets the elapsed
// milliseconds by hand and reads the value, the status or the count of valueChanged signals. The
// elapsed time counts from the start of the run, so 25 of 100 ms gives 0.25. Finished stands for a
// run that arrived at 1, AtRest for a driver that was reset, stopped or run back to 0.
TEST(AnimationDriver, ForwardRunsFromZeroToOneOverTheDuration) {
    AnimationDriver driver(100ms);
    EXPECT_EQ(driver.status(), Status::AtRest);
    EXPECT_EQ(driver.value(), 0.0);

    driver.forward();
    EXPECT_EQ(driver.status(), Status::Running);
    EXPECT_EQ(driver.value(), 0.0);
    driver.setElapsed(25);
    EXPECT_DOUBLE_EQ(driver.value(), 0.25);
    driver.setElapsed(100);
    EXPECT_EQ(driver.status(), Status::Finished);
    EXPECT_EQ(driver.value(), 1.0);
}

TEST(AnimationDriver, ForwardFromAValueTakesTheRestOfTheDuration) {
    AnimationDriver driver(800ms);
    // The speed stays that of a full run: 0.5 + 200 / 800 = 0.75, and 400 ms reach 1.
    driver.forwardFrom(0.5);
    driver.setElapsed(200); // a quarter of the full duration, half of what is left
    EXPECT_DOUBLE_EQ(driver.value(), 0.75);
    driver.setElapsed(400);
    EXPECT_EQ(driver.status(), Status::Finished);

    driver.reset();
    driver.forwardFrom(1.0);
    EXPECT_EQ(driver.status(), Status::Finished) << "from 1 it finishes at once";
    EXPECT_EQ(driver.value(), 1.0);
}

TEST(AnimationDriver, ResetAndStop) {
    AnimationDriver driver(100ms);
    driver.forward();
    driver.setElapsed(60);
    driver.stop();
    EXPECT_EQ(driver.status(), Status::AtRest);
    EXPECT_DOUBLE_EQ(driver.value(), 0.6) << "stop keeps the value where it is";
    // This time would end the run at 1 if it still went on.
    driver.setElapsed(100);
    EXPECT_DOUBLE_EQ(driver.value(), 0.6) << "a stopped driver no longer moves";

    driver.forward();
    driver.reset();
    EXPECT_EQ(driver.status(), Status::AtRest);
    EXPECT_EQ(driver.value(), 0.0);
}

TEST(AnimationDriver, ReverseRunsBackToZero) {
    AnimationDriver driver(100ms);
    // Starting from 1 gives the way back its full length: 1 - 30 / 100 = 0.7.
    driver.forwardFrom(1.0);
    driver.reverse();
    driver.setElapsed(30);
    EXPECT_DOUBLE_EQ(driver.value(), 0.7);
    driver.setElapsed(100);
    EXPECT_EQ(driver.value(), 0.0);
    EXPECT_EQ(driver.status(), Status::AtRest);
}

TEST(AnimationDriver, NotifiesOnEveryChange) {
    AnimationDriver driver(100ms);
    int notified = 0;
    QObject::connect(&driver, &AnimationDriver::valueChanged, [&notified] { ++notified; });
    driver.reset();
    EXPECT_EQ(notified, 1) << "reset notifies even when the value was 0 already";
    driver.forward();
    driver.setElapsed(10);
    driver.setElapsed(50);
    // One from reset and one from each setElapsed; forward() from 0 sends none.
    EXPECT_EQ(notified, 3);
    driver.setElapsed(100);
    EXPECT_EQ(notified, 4) << "the end notifies once, already finished";
    EXPECT_EQ(driver.status(), Status::Finished);
}

TEST(AnimationDriver, EasedValueKeepsTheEndsExact) {
    // A curve that overshoots both ends: the eased value is still 0 at rest and 1 at the end.
    AnimationDriver driver(100ms, QEasingCurve(QEasingCurve::OutBack));
    EXPECT_EQ(driver.easedValue(), 0.0);
    driver.forward();
    driver.setElapsed(50);
    // The curve gets the plain value, 50 / 100 = 0.5, and its result, about 1.09, is not clamped
    // to 1.
    EXPECT_DOUBLE_EQ(driver.easedValue(),
                     QEasingCurve(QEasingCurve::OutBack).valueForProgress(0.5));
    driver.setElapsed(100);
    EXPECT_EQ(driver.easedValue(), 1.0);
}

} // namespace
} // namespace vardello
