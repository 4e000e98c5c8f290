// Test helper: the process's resident memory now and at its peak, as the kernel counts it.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace vardello::testing {

// Resident memory now, in KiB (from /proc/self/statm), or -1 when it cannot be read.
inline long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = -1;
    if (!(statm >> pages >> resident)) {
        return -1;
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The highest resident memory the process has had so far, in KiB.
inline long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace vardello::testing
