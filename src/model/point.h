// A cell of the board: column x from the left, row y from the top.
#pragma once

namespace vardello {

struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace vardello
