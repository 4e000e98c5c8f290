// Debug output and its time formats.
#include "debuglog.h"

#include <cstdio>
#include <ctime>

namespace vardello {

void debugLog(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) != 0 || !written) {
        // Nobody reads the output any more (a closed pipe), or it is full: the text is dropped,
        // and the next one is tried afresh.
        std::clearerr(stdout);
    }
}

std::string formatTimestamp(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(time.time_since_epoch());
    // The cast rounds toward zero, so a time before 1970 leaves a negative remainder: -0.25 s
    // gives 0 seconds and -250000 µs, which the correction below turns into -1 and 750000.
    auto seconds = duration_cast<std::chrono::seconds>(sinceEpoch);
    auto micros = sinceEpoch - seconds;
    if (micros.count() < 0) { // before 1970: keep the fraction positive
        seconds -= std::chrono::seconds(1);
        micros += std::chrono::seconds(1);
    }
    const std::time_t whole = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    localtime_r(&whole, &local);
    char text[64];
    // 42517 µs splits into 42 and 517, giving ".042" and then "517"; 42000 leaves no rest and
    // stays ".042".
    const int millis = static_cast<int>(micros.count() / 1000);
    const int rest = static_cast<int>(micros.count() % 1000);
    int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d",
                               local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec, millis);
    if (rest != 0) {
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length),
                                "%03d", rest);
    }
    return std::string(text, static_cast<std::size_t>(length));
}

std::string nowTimestamp() {
    return formatTimestamp(std::chrono::system_clock::now());
}

std::string formatDuration(std::chrono::microseconds duration) {
    long long micros = duration.count();
    const bool negative = micros < 0;
    // Work with the magnitude in unsigned arithmetic so the most negative value is safe too.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(micros)
                                            : static_cast<unsigned long long>(micros);
    // Units are peeled off from the smallest up: 3725000042 µs leaves 42, then 5 s, 2 min and 1 h,
    // so "1:02:05.000042". Hours do not wrap into days.
    const unsigned long long fraction = magnitude % 1000000ULL;
    magnitude /= 1000000ULL;
    const unsigned long long seconds = magnitude % 60ULL;
    magnitude /= 60ULL;
    const unsigned long long minutes = magnitude % 60ULL;
    const unsigned long long hours = magnitude / 60ULL;
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%s%llu:%02llu:%02llu.%06llu",
                                     negative ? "-" : "", hours, minutes, seconds, fraction);
    return std::string(text, static_cast<std::size_t>(length));
}

} // namespace vardello
