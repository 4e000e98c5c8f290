// The five difficulties and how many random moves each scrambles a new board with.
#pragma once

#include "grid.h"

#include <functional>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

namespace vardello {

class Difficulty {
public:
    static const Difficulty Solved;
    static const Difficulty Trivial;
    static const Difficulty Easy;
    static const Difficulty Medium;
    static const Difficulty Hard;

    // The five, in the order of the difficulty list.
    static std::vector<const Difficulty*> all();
    // The difficulty named so, or nullptr.
    static const Difficulty* byName(std::string_view name);

    std::string_view name() const { return _name; }

    Difficulty(const Difficulty&) = delete;
    Difficulty& operator=(const Difficulty&) = delete;

private:
    explicit constexpr Difficulty(std::string_view name) : _name(name) {}
    std::string_view _name;
};

// Random moves per scramble pass: 0, 8, 40, 200 or 10000. Difficulties compare by identity, so
// anything but the five constants throws std::invalid_argument.
int getRandomMovesRequired(const Difficulty& difficulty);

using GridFactory = std::function<std::shared_ptr<Grid>()>;

// A fresh grid from the factory, scrambled by passes of n random moves while it is still solved,
// at most maxScramblePasses passes. n = 0 leaves it solved.
inline constexpr int maxScramblePasses = 3000;
std::shared_ptr<Grid> scrambledGrid(const GridFactory& factory, int n, std::mt19937_64& random);

} // namespace vardello
