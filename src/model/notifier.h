// Change notifications of the board: a fire only queues; listeners run later, in firing order,
// from the one notification queue that the application drains on its event loop.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace vardello {

// The one queue of pending deliveries. The application binds it to its event loop with
// setWakeHook (called whenever the queue goes from empty to non-empty outside a drain); tests
// call drain() by hand. Single-threaded: the UI thread posts and drains.
class NotificationQueue {
public:
    using Task = std::function<void()>;

    static void setWakeHook(std::function<void()> wake);
    static void post(Task task);
    // Runs every queued delivery, including those queued by the listeners it runs; returns how
    // many ran.
    static std::size_t drain();
    static std::size_t pending();
    // Drops everything queued (a test that wants a clean start).
    static void clear();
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
        bool isActive() const;

    private:
        friend class Notifier;
        explicit Subscription(std::shared_ptr<Listener> listener,
                              std::weak_ptr<std::vector<std::shared_ptr<Listener>>> owner);
        std::shared_ptr<Listener> _listener;
        std::weak_ptr<std::vector<std::shared_ptr<Listener>>> _owner;
    };

    Notifier();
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
    // Made on the first listen: most grids (restore copies, scrambles) are never heard.
    std::shared_ptr<std::vector<std::shared_ptr<Listener>>> _listeners;
};

} // namespace vardello
