// Change notifications of the board: a fire only queues; listeners run later, in firing order,
// when the grid's notification queue is drained (on the event loop, by the game in play).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace vardello {

// The pending deliveries of one grid's notifications. Whoever plays on the grid binds the queue
// to its event loop with setWakeHook (called whenever the queue goes from empty to non-empty
// outside a drain) and drains it there; tests drain it by hand. Single-threaded: the UI thread
// posts and drains.
class NotificationQueue {
public:
    using Task = std::function<void()>;

    NotificationQueue() = default;
    NotificationQueue(const NotificationQueue&) = delete;
    NotificationQueue& operator=(const NotificationQueue&) = delete;

    void setWakeHook(std::function<void()> wake);
    void post(Task task);
    // Runs every queued delivery, including those queued by the listeners it runs; returns how
    // many ran.
    std::size_t drain();
    std::size_t pending() const { return _tasks.size(); }

private:
    std::deque<Task> _tasks;
    std::function<void()> _wake;
    bool _draining = false;
};

// A broadcast notification without payload.
class Notifier {
    struct Listener;

public:
    // Keeps a listener subscribed for as long as it lives; cancel() or destruction stops every
    // further delivery, also of events already queued.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();

        void cancel();

    private:
        friend class Notifier;
        explicit Subscription(std::shared_ptr<Listener> listener,
                              std::weak_ptr<std::vector<std::shared_ptr<Listener>>> owner);
        std::shared_ptr<Listener> _listener;
        std::weak_ptr<std::vector<std::shared_ptr<Listener>>> _owner;
    };

    // Deliveries go through this queue, which must outlive the notifier.
    explicit Notifier(NotificationQueue& queue);
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;
    ~Notifier();

    [[nodiscard]] Subscription listen(std::function<void()> callback);
    // Queues one delivery to every listener subscribed now; with no listener it does nothing.
    void fire();
    std::size_t listenerCount() const { return _listeners ? _listeners->size() : 0; }

private:
    struct Listener {
        std::function<void()> callback;
        bool active = true;
    };
    NotificationQueue& _queue;
    // Made on the first listen: most grids (restore copies, scrambles) are never heard.
    std::shared_ptr<std::vector<std::shared_ptr<Listener>>> _listeners;
};

} // namespace vardello
