// The notification queue and the broadcast notifications of the board.
#include "notifier.h"

#include <algorithm>
#include <utility>

namespace vardello {

void NotificationQueue::setWakeHook(std::function<void()> wake) {
    _wake = std::move(wake);
}

void NotificationQueue::post(Task task) {
    const bool wasEmpty = _tasks.empty();
    _tasks.push_back(std::move(task));
    if (wasEmpty && !_draining && _wake) {
        _wake();
    }
}

std::size_t NotificationQueue::drain() {
    if (_draining) {
        return 0; // a listener that drains again would run deliveries out of order
    }
    _draining = true;
    std::size_t ran = 0;
    while (!_tasks.empty()) {
        Task task = std::move(_tasks.front());
        _tasks.pop_front();
        task();
        ++ran;
    }
    _draining = false;
    return ran;
}

Notifier::Subscription::Subscription(std::shared_ptr<Listener> listener,
                                     std::weak_ptr<std::vector<std::shared_ptr<Listener>>> owner)
    : _listener(std::move(listener)), _owner(std::move(owner)) {}

Notifier::Subscription::Subscription(Subscription&& other) noexcept
    : _listener(std::move(other._listener)), _owner(std::move(other._owner)) {}

Notifier::Subscription& Notifier::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        cancel();
        _listener = std::move(other._listener);
        _owner = std::move(other._owner);
    }
    return *this;
}

Notifier::Subscription::~Subscription() {
    cancel();
}

void Notifier::Subscription::cancel() {
    if (!_listener) {
        return;
    }
    _listener->active = false;
    if (auto owner = _owner.lock()) {
        std::erase(*owner, _listener);
    }
    // Keep the callback alive: it may be the one running right now. Queued deliveries check
    // the active flag, so nothing reaches it any more.
    _listener.reset();
    _owner.reset();
}

Notifier::Notifier(NotificationQueue& queue) : _queue(queue) {}

Notifier::~Notifier() = default;

Notifier::Subscription Notifier::listen(std::function<void()> callback) {
    if (!_listeners) {
        _listeners = std::make_shared<std::vector<std::shared_ptr<Listener>>>();
    }
    auto listener = std::make_shared<Listener>();
    listener->callback = std::move(callback);
    _listeners->push_back(listener);
    return Subscription(std::move(listener), _listeners);
}

void Notifier::fire() {
    if (!_listeners || _listeners->empty()) {
        return; // nobody hears it: scrambling fires thousands of these
    }
    // The delivery holds the listeners, not the notifier: a listener may cancel or the notifier
    // change its list before the queue is drained.
    _queue.post([listeners = *_listeners] {
        for (const auto& listener : listeners) {
            if (listener->active) {
                listener->callback();
            }
        }
    });
}

} // namespace vardello
