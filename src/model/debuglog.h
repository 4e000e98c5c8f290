// The debug output: plain lines on standard output, and the time formats its lines use.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace vardello {

// Writes the text to standard output in one piece and flushes it; text that cannot be written is
// dropped (the game plays on).
void debugLog(std::string_view text);

// Local time as "2024-03-05 14:07:09.042", with three more digits of microseconds only when the
// microsecond part is not zero ("2024-03-05 14:07:09.042517").
std::string formatTimestamp(std::chrono::system_clock::time_point time);
std::string nowTimestamp();

// "0:00:00.013402": hours without leading zeros, microseconds in six digits, "-" in front of a
// negative duration (the clock was set back).
std::string formatDuration(std::chrono::microseconds duration);

} // namespace vardello
