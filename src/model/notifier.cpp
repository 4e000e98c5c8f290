// The notification queue and the broadcast notifications of the board.
#include "notifier.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace vardello {

namespace {

struct QueueState {
    std::deque<NotificationQueue::Task> tasks;
    std::function<void()> wake;
    bool draining = false;
};

QueueState& queueState() {
    static QueueState state;
    return state;
}

} // namespace

void NotificationQueue::setWakeHook(std::function<void()> wake) {
    queueState().wake = std::move(wake);
}

void NotificationQueue::post(Task task) {
    QueueState& state = queueState();
    const bool wasEmpty = state.tasks.empty();
    state.tasks.push_back(std::move(task));
    if (wasEmpty && !state.draining && state.wake) {
        state.wake();
    }
}

std::size_t NotificationQueue::drain() {
    QueueState& state = queueState();
    if (state.draining) {
        return 0; // a listener that drains again would run deliveries out of order
    }
    state.draining = true;
    std::size_t ran = 0;
    while (!state.tasks.empty()) {
        Task task = std::move(state.tasks.front());
        state.tasks.pop_front();
        task();
        ++ran;
    }
    state.draining = false;
    return ran;
}

std::size_t NotificationQueue::pending() {
    return queueState().tasks.size();
}

void NotificationQueue::clear() {
    queueState().tasks.clear();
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

bool Notifier::Subscription::isActive() const {
    return _listener && _listener->active;
}

Notifier::Notifier() = default;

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
    // The delivery holds the listeners, not the notifier, so it stays harmless after the grid
    // that fired it is gone.
    NotificationQueue::post([listeners = *_listeners] {
        for (const auto& listener : listeners) {
            if (listener->active) {
                listener->callback();
            }
        }
    });
}

} // namespace vardello
