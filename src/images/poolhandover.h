// Marks for the thread sanitizer where picture work passes to Qt's thread pool.
#pragma once

#include <QThreadPool>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace vardello {

// Qt's pool passes a task to its thread under locks inside the Qt libraries, which the thread
// sanitizer (make test-tsan) cannot see in Debian's build of Qt. Build the task, call
// handOverToPool, then start it; the task calls takeOverFromPool first: the sanitizer then knows
// that the task sees everything written before, as it does. Both are empty in other builds.
inline void handOverToPool([[maybe_unused]] QThreadPool* pool) {
#if defined(__SANITIZE_THREAD__)
    __tsan_release(pool);
#endif
}

inline void takeOverFromPool([[maybe_unused]] QThreadPool* pool) {
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(pool);
#endif
}

} // namespace vardello
