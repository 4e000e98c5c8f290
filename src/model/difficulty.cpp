// The five difficulties and the scramble that uses them.
#include "difficulty.h"

#include <stdexcept>

namespace vardello {

const Difficulty Difficulty::Solved{"Solved"};
const Difficulty Difficulty::Trivial{"Trivial"};
const Difficulty Difficulty::Easy{"Easy"};
const Difficulty Difficulty::Medium{"Medium"};
const Difficulty Difficulty::Hard{"Hard"};

std::vector<const Difficulty*> Difficulty::all() {
    return {&Solved, &Trivial, &Easy, &Medium, &Hard};
}

const Difficulty* Difficulty::byName(std::string_view name) {
    for (const Difficulty* difficulty : all()) {
        if (difficulty->name() == name) {
            return difficulty;
        }
    }
    return nullptr;
}

int getRandomMovesRequired(const Difficulty& difficulty) {
    if (&difficulty == &Difficulty::Solved) {
        return 0;
    }
    if (&difficulty == &Difficulty::Trivial) {
        return 8;
    }
    if (&difficulty == &Difficulty::Easy) {
        return 40;
    }
    if (&difficulty == &Difficulty::Medium) {
        return 200;
    }
    if (&difficulty == &Difficulty::Hard) {
        return 10000;
    }
    throw std::invalid_argument("unknown difficulty");
}

std::shared_ptr<Grid> scrambledGrid(const GridFactory& factory, int n, std::mt19937_64& random) {
    std::shared_ptr<Grid> grid = factory();
    // A short walk can wander back to the solution (likeliest with 8 moves); walk again from
    // there until the board is scrambled.
    for (int pass = 0; n > 0 && pass < maxScramblePasses && grid->isSolved(); ++pass) {
        grid->randomize(random, n);
    }
    return grid;
}

} // namespace vardello
