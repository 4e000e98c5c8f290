// Scrambling: the random walk, the difficulties, and what a scramble may never change.
#include "../support/boardtext.h"
#include "model/catalogue.h"
#include "model/difficulty.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace vardello {
namespace {

// The list runs from easiest to hardest, and looking up a name returns the same object the list
// holds, so difficulties can be compared by address. An unknown name gives null.
TEST(Difficulty, NamesOrderAndMoves) {
    const auto all = Difficulty::all();
    ASSERT_EQ(all.size(), 5u);
    const std::pair<const char*, int> expected[] = {
        {"Solved", 0}, {"Trivial", 8}, {"Easy", 40}, {"Medium", 200}, {"Hard", 10000}};
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->name(), expected[i].first);
        EXPECT_EQ(getRandomMovesRequired(*all[i]), expected[i].second);
        EXPECT_EQ(Difficulty::byName(expected[i].first), all[i]);
    }
    EXPECT_EQ(Difficulty::byName("Impossible"), nullptr);
}

TEST(Randomize, ZeroMovesAndCounters) {
    std::mt19937_64 random(1);
    auto grid = Grid::Parse(3, 2, "1 2 3 4 5 (x 6)");
    grid->randomize(random, 0);
    EXPECT_TRUE(grid->isSolved());
    EXPECT_EQ(grid->moveCt(), 0);
    // The walk's steps are not the player's moves, so the counter must still read zero after nine
    // of them.
    grid->randomize(random, 9);
    EXPECT_EQ(grid->moveCt(), 0);
    testing::expectInvariants(*grid); // the solved flag matches the final position
}

TEST(Randomize, StuckBlankIsAProgrammingError) {
    // The blank's only neighbours are fixed: no walk can ever start.
    std::mt19937_64 random(1);
    // The blank is at (1, 1) and its neighbours are (1, 0) and (0, 1). The third fixed tile only
    // touches it diagonally and could not move into it anyway.
    auto grid = Grid::Parse(2, 2, "(f 1) (f 2) (f 3) (x 4)");
    ASSERT_NE(grid, nullptr);
    EXPECT_THROW(grid->randomize(random, 5), std::logic_error);
    // Zero steps need no first move, so even a stuck blank is accepted.
    EXPECT_NO_THROW(grid->randomize(random, 0));
}

TEST(Scramble, EveryCatalogueBoardAtEveryDifficulty) {
    std::mt19937_64 random(2024);
    const Wireframes wireframes = makeWireframes();
    for (const auto& [level, designs] : wireframes.entries()) {
        for (const auto& [design, factory] : designs.entries()) {
            // An unscrambled grid from the same factory serves as the reference for where each
            // piece started.
            const auto home = factory();
            for (const Difficulty* difficulty : Difficulty::all()) {
                SCOPED_TRACE(level + " / " + design + " / " + std::string(difficulty->name()));
                const int n = getRandomMovesRequired(*difficulty);
                const auto grid = scrambledGrid(factory, n, random);
                EXPECT_EQ(grid->moveCt(), 0);
                testing::expectInvariants(*grid);
                // A walk could wander back to the solved picture, yet a scramble of one or more
                // moves must not be handed out solved.
                EXPECT_EQ(grid->isSolved(), n == 0);
                // Comparing by index relies on moves leaving the order of pieces unchanged.
                for (std::size_t i = 0; i < grid->pieces().size(); ++i) {
                    const Piece& piece = *grid->pieces()[i];
                    const Piece& start = *home->pieces()[i];
                    // With a single blank cell, a wide tile can never find two free cells above or
                    // below it, so it keeps its row; a tall tile keeps its column for the same
                    // reason. Fixed tiles keep both.
                    if (!piece.isMovable()) {
                        EXPECT_EQ(piece.topLeft(), start.topLeft());
                    } else if (piece.width() > 1) {
                        EXPECT_EQ(piece.TopY(), start.TopY());
                    } else if (piece.height() > 1) {
                        EXPECT_EQ(piece.LeftX(), start.LeftX());
                    }
                }
            }
        }
    }
}

TEST(Scramble, SeededScramblesRepeatAndDiffer) {
    const Wireframes wireframes = makeWireframes();
    const GridFactory& factory = wireframes.at("Level 1 (4×4)").at("4×4 quilt");
    // Each scramble gets its own generator, since a shared one would have advanced after the first
    // call and equal seeds would prove nothing.
    std::mt19937_64 first(5);
    std::mt19937_64 second(5);
    std::mt19937_64 third(6);
    const auto a = scrambledGrid(factory, 200, first);
    const auto b = scrambledGrid(factory, 200, second);
    const auto c = scrambledGrid(factory, 200, third);
    EXPECT_EQ(testing::boardText(*a), testing::boardText(*b));
    // Different seeds could in principle reach the same picture, so this check holds for these
    // particular seeds and this walk.
    EXPECT_NE(testing::boardText(*a), testing::boardText(*c));
}

} // namespace
} // namespace vardello
