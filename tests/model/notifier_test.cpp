// Change notifications: queued delivery, order, listeners present at the fire, cancellation.
#include "model/grid.h"
#include "model/notifier.h"

#include <gtest/gtest.h>
#include <string>

namespace vardello {
namespace {

TEST(Notifier, DeliversLaterInFiringOrderToListenersPresentAtTheFire) {
    NotificationQueue queue;
    Notifier a(queue);
    Notifier b(queue);
    std::string log;
    auto early = a.listen([&] { log += "a1 "; });
    a.fire();
    auto late = a.listen([&] { log += "a2 "; }); // not there at the first fire
    auto onB = b.listen([&] { log += "b "; });
    b.fire();
    a.fire();
    EXPECT_EQ(log, "");
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(log, "a1 b a1 a2 ");
}

TEST(Notifier, NoListenerNoEvent) {
    NotificationQueue queue;
    Notifier notifier(queue);
    notifier.fire(); // dropped: a listener that subscribes afterwards hears nothing of it
    int heard = 0;
    auto subscription = notifier.listen([&] { ++heard; });
    EXPECT_EQ(queue.pending(), 0u);
    queue.drain();
    EXPECT_EQ(heard, 0);
}

TEST(Notifier, CancelledSubscriptionHearsNothingMoreEvenIfQueued) {
    NotificationQueue queue;
    Notifier notifier(queue);
    int heard = 0;
    {
        auto subscription = notifier.listen([&] { ++heard; });
        notifier.fire();
    } // destroyed with a delivery still queued
    auto other = notifier.listen([&] { ++heard; });
    other.cancel();
    notifier.fire();
    queue.drain();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(notifier.listenerCount(), 0u);
}

TEST(Notifier, EachGridQueuesItsOwnDeliveriesAndTakesThemAlongWhenItGoes) {
    int heard = 0;
    Notifier::Subscription subscription;
    auto other = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
    auto otherSubscription = other->gridChangeStream().listen([&] { heard += 10; });
    {
        auto grid = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
        subscription = grid->solvedChangeStream().listen([&] { ++heard; });
        grid->ShiftDirection(Direction::Right);
        EXPECT_EQ(grid->notifications().pending(), 1u);
        EXPECT_EQ(other->notifications().drain(), 0u) << "another grid's queue is its own";
    } // the grid goes with a delivery still queued: nobody hears it
    EXPECT_EQ(heard, 0);
    subscription.cancel(); // cancelling after the grid is gone is harmless
    other->ShiftDirection(Direction::Right);
    EXPECT_EQ(other->notifications().drain(), 1u);
    EXPECT_EQ(heard, 10);
}

TEST(Notifier, ListenerMayCancelItselfAndFireAgain) {
    NotificationQueue queue;
    Notifier notifier(queue);
    int heard = 0;
    Notifier::Subscription subscription;
    subscription = notifier.listen([&] {
        ++heard;
        subscription.cancel();
        notifier.fire(); // nobody listens any more
    });
    notifier.fire();
    notifier.fire();
    queue.drain();
    EXPECT_EQ(heard, 1);
}

TEST(Notifier, WakeHookCalledOncePerBatch) {
    NotificationQueue queue;
    int wakes = 0;
    queue.setWakeHook([&] { ++wakes; });
    Notifier notifier(queue);
    auto subscription = notifier.listen([] {});
    notifier.fire();
    notifier.fire();
    EXPECT_EQ(wakes, 1);
    queue.drain();
    notifier.fire();
    EXPECT_EQ(wakes, 2);
}

} // namespace
} // namespace vardello
