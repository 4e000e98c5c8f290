// Time stamps and durations as the debug output writes them.
#include "model/debuglog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace vardello {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Sets the local time zone for one test and puts the previous one back.
class LocalZone {
public:
    // The old value is copied into a string before TZ is replaced, because setenv may invalidate
    // the pointer getenv returned. An empty optional means TZ was not set at all.
    explicit LocalZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) {
            _previous = previous;
        }
        setenv("TZ", zone, 1);
        // The C library keeps its own parsed copy of TZ, so changing the variable has to be
        // followed by tzset, here and in the destructor.
        tzset();
    }
    ~LocalZone() {
        if (_previous) {
            setenv("TZ", _previous->c_str(), 1);
        } else {
            // Unset and empty are different settings of TZ, so a variable that was absent is
            // removed again, not set to "".
            unsetenv("TZ");
        }
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> _previous;
};

constexpr sys_days march5 = sys_days{year{2024} / 3 / 5};

TEST(DebugLogFormat, TimestampShowsMicrosecondsOnlyWhenThereAreAny) {
    struct Case {
        const char* name;
        const char* zone; // POSIX TZ: "XYZ-2" is two hours east of UTC
        system_clock::time_point time;
        const char* expected;
    };
    // 42517us is 42 ms plus 517 us and needs six digits, while 42ms is written with three. In the
    // XYZ-2 case the time is 23:30 UTC on 4 March, which is 01:30 on the 5th locally.
    const Case cases[] = {
        {"whole milliseconds", "UTC", march5 + 14h + 7min + 9s + 42ms, "2024-03-05 14:07:09.042"},
        {"with microseconds", "UTC", march5 + 14h + 7min + 9s + 42517us,
         "2024-03-05 14:07:09.042517"},
        {"one microsecond", "UTC", march5 + 1us, "2024-03-05 00:00:00.000001"},
        {"last microsecond of a second", "UTC", march5 + 59s + 999999us,
         "2024-03-05 00:00:59.999999"},
        {"local time crosses midnight", "XYZ-2", march5 - 30min, "2024-03-05 01:30:00.000"},
        {"before 1970", "UTC", sys_days{} - 1us, "1969-12-31 23:59:59.999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LocalZone zone(c.zone);
        EXPECT_EQ(formatTimestamp(c.time), c.expected);
    }
}

TEST(DebugLogFormat, DurationHasOpenEndedHoursAndSixDigitMicroseconds) {
    struct Case {
        const char* name;
        microseconds duration;
        const char* expected;
    };
    // The minimum is -2^63 us. Its magnitude does not fit in the same signed type, so plain
    // negation would overflow. It equals 2562047788 hours and 54.775808 seconds.
    const Case cases[] = {
        {"zero", 0us, "0:00:00.000000"},
        {"a picture's load", 13402us, "0:00:00.013402"},
        {"whole seconds", 61s, "0:01:01.000000"},
        {"over an hour", 1h + 2min + 3s + 4us, "1:02:03.000004"},
        {"over a hundred hours", 100h + 59min, "100:59:00.000000"},
        {"negative (clock set back)", -13402us, "-0:00:00.013402"},
        {"negative hours", -(1h + 1us), "-1:00:00.000001"},
        {"most negative", microseconds::min(), "-2562047788:00:54.775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatDuration(c.duration), c.expected);
    }
}

} // namespace
} // namespace vardello
