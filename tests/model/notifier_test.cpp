// Change notifications: queued delivery, order, listeners present at the fire, cancellation.
#include "model/grid.h"
#include "model/notifier.h"

#include <gtest/gtest.h>
#include <string>

namespace vardello {
namespace {

TEST(Notifier, DeliversLaterInFiringOrderToListenersPresentAtTheFire) {
    NotificationQueue::clear();
    Notifier a;
    Notifier b;
    std::string log;
    auto early = a.listen([&] { log += "a1 "; });
    a.fire();
    auto late = a.listen([&] { log += "a2 "; }); // not there at the first fire
    auto onB = b.listen([&] { log += "b "; });
    b.fire();
    a.fire();
    EXPECT_EQ(log, "");
    EXPECT_EQ(NotificationQueue::drain(), 3u);
    EXPECT_EQ(log, "a1 b a1 a2 ");
}

TEST(Notifier, NoListenerNoEvent) {
    NotificationQueue::clear();
    Notifier notifier;
    notifier.fire(); // dropped: a listener that subscribes afterwards hears nothing of it
    int heard = 0;
    auto subscription = notifier.listen([&] { ++heard; });
    EXPECT_EQ(NotificationQueue::pending(), 0u);
    NotificationQueue::drain();
    EXPECT_EQ(heard, 0);
}

TEST(Notifier, CancelledSubscriptionHearsNothingMoreEvenIfQueued) {
    NotificationQueue::clear();
    Notifier notifier;
    int heard = 0;
    {
        auto subscription = notifier.listen([&] { ++heard; });
        notifier.fire();
    } // destroyed with a delivery still queued
    auto other = notifier.listen([&] { ++heard; });
    other.cancel();
    notifier.fire();
    NotificationQueue::drain();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(notifier.listenerCount(), 0u);
}

TEST(Notifier, QueuedDeliveryOutlivesItsGrid) {
    NotificationQueue::clear();
    int heard = 0;
    Notifier::Subscription subscription;
    {
        auto grid = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
        subscription = grid->solvedChangeStream().listen([&] { ++heard; });
        grid->ShiftDirection(Direction::Right);
    }
    NotificationQueue::drain(); // the grid is gone; the listener is still subscribed
    EXPECT_EQ(heard, 1);
    subscription.cancel(); // cancelling after the grid is gone is harmless too
}

TEST(Notifier, ListenerMayCancelItselfAndFireAgain) {
    NotificationQueue::clear();
    Notifier notifier;
    int heard = 0;
    Notifier::Subscription subscription;
    subscription = notifier.listen([&] {
        ++heard;
        subscription.cancel();
        notifier.fire(); // nobody listens any more
    });
    notifier.fire();
    notifier.fire();
    NotificationQueue::drain();
    EXPECT_EQ(heard, 1);
}

TEST(Notifier, WakeHookCalledOncePerBatch) {
    NotificationQueue::clear();
    int wakes = 0;
    NotificationQueue::setWakeHook([&] { ++wakes; });
    Notifier notifier;
    auto subscription = notifier.listen([] {});
    notifier.fire();
    notifier.fire();
    EXPECT_EQ(wakes, 1);
    NotificationQueue::drain();
    notifier.fire();
    EXPECT_EQ(wakes, 2);
    NotificationQueue::setWakeHook(nullptr);
    NotificationQueue::clear();
}

} // namespace
} // namespace vardello
