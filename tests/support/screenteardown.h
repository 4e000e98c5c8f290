// Test helper: takes a game screen down cleanly between tests.
#pragma once

#include "model/notifier.h"
#include "screen/myhomepage.h"

#include "eventloop.h"

#include <QThreadPool>

#include <memory>

namespace vardello::testing {

// Destroys the screen, lets a load still reading on a pool thread find its receiver gone, runs
// what that left queued, and unbinds the notification queue so the next test starts afresh.
inline void takeDownScreen(std::unique_ptr<MyHomePage>& screen) {
    screen.reset();
    QThreadPool::globalInstance()->waitForDone();
    turnEventLoop();
    NotificationQueue::setWakeHook(nullptr);
    NotificationQueue::clear();
}

} // namespace vardello::testing
