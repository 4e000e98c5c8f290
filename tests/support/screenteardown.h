// Test helper: takes a game screen down cleanly between tests.
#pragma once

#include "screen/myhomepage.h"

#include "eventloop.h"

#include <QThreadPool>

#include <memory>

namespace vardello::testing {

// Destroys the screen, lets a load still reading on a pool thread find its receiver gone and
// runs what that left queued, so nothing of it reaches the next test.
inline void takeDownScreen(std::unique_ptr<MyHomePage>& screen) {
    screen.reset();
    QThreadPool::globalInstance()->waitForDone();
    turnEventLoop();
}

} // namespace vardello::testing
