// A one-cell step; names the way a piece travels (a piece moving Left goes into the blank on its
// left).
#pragma once

namespace vardello {

struct Direction {
    int dx = 0;
    int dy = 0;

    friend bool operator==(const Direction&, const Direction&) = default;

    static const Direction None;
    static const Direction Left;
    static const Direction Right;
    static const Direction Up;
    static const Direction Down;
};

inline constexpr Direction Direction::None{0, 0};
inline constexpr Direction Direction::Left{-1, 0};
inline constexpr Direction Direction::Right{1, 0};
inline constexpr Direction Direction::Up{0, -1};
inline constexpr Direction Direction::Down{0, 1};

// "Left", "Right", ... for log lines and test names.
const char* directionName(Direction direction);

} // namespace vardello
