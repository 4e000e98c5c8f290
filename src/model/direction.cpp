// Names of the five directions.
#include "direction.h"

namespace vardello {

// Finds the word by comparing both steps, dx and dy; a value that matches none of the four, a
// diagonal included, reads "None".
const char* directionName(Direction direction) {
    if (direction == Direction::Left) {
        return "Left";
    }
    if (direction == Direction::Right) {
        return "Right";
    }
    if (direction == Direction::Up) {
        return "Up";
    }
    if (direction == Direction::Down) {
        return "Down";
    }
    return "None";
}

} // namespace vardello
