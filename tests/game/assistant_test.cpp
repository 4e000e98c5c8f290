// The assistant on a game of its own: a solver's answer is taken only when the model's own moves
// take it to a solved board, and Solve stops where the game refuses one of its moves.
#include "game/assistant.h"

#include "model/catalogue.h"
#include "model/difficulty.h"
#include "solver/solver.h"

#include "../support/eventloop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace vardello {
namespace {

using testing::turnEventLoopUntil;

// Reaches the answers and Solve's moves: answers are injected as if the solver gave them, and
// the game refuses Solve's moves from a chosen one on.
class TestAssistant : public Assistant {
public:
    using Assistant::takeAnswer;

    int solveMovesAsked = 0;
    int refuseFrom = -1; // the first of Solve's moves (counted from 1) that the game refuses

protected:
    bool playSolveMove(Point cell) override {
        ++solveMovesAsked;
        if (refuseFrom > 0 && solveMovesAsked >= refuseFrom) {
            return false;
        }
        return Assistant::playSolveMove(cell);
    }
};

class AssistantOnAGame : public ::testing::Test {
protected:
    AssistantOnAGame() {
        QObject::connect(&assistant, &Assistant::hintReady, &assistant,
                         [this](Point cell, Direction direction) {
                             heard.push_back({cell, direction});
                         });
    }
    void SetUp() override { deal(); }

    // A new scramble in play, shown, and the solver's own solution for it.
    void deal() {
        grid = scrambledGrid(wireframes.at("Intro B (3×4)").at("3×4 ring"),
                             getRandomMovesRequired(Difficulty::Easy), random);
        game = std::make_shared<Game>(grid);
        assistant.follow(game);
        assistant.setShown(true);
        Solver solver(from());
        solution = solver.solve(from()).value();
        ASSERT_GE(solution.size(), 4u);
    }

    SolverPosition from() const { return SolverPosition::of(*grid); }

    const Wireframes wireframes = makeWireframes();
    std::mt19937_64 random{17};
    std::shared_ptr<Grid> grid;
    std::shared_ptr<Game> game;
    TestAssistant assistant;
    std::vector<SolverClick> solution;
    std::vector<SolverClick> heard;
};

TEST_F(AssistantOnAGame, AnAnswerIsTakenOnlyWhenTheModelsMovesTakeItToASolvedBoard) {
    const SolverPosition start = from();
    SolverClick unsolving = start.clicks().front();
    for (const SolverClick& click : start.clicks()) {
        if (!start.after(click).isSolved()) {
            unsolving = click;
            break;
        }
    }
    std::vector<SolverClick> shortOfSolved = solution;
    shortOfSolved.pop_back();
    struct Row {
        const char* name;
        std::vector<SolverClick> clicks;
    };
    const Row bad[] = {
        {"no clicks on a scrambled board", {}},
        {"a legal click that leaves it scrambled", {unsolving}},
        {"the solution short of its last click", shortOfSolved},
        {"a press on the blank", {{grid->blankCell(), Direction::Left}}},
        {"a line the wrong way",
         {{unsolving.cell, Direction{-unsolving.direction.dx, -unsolving.direction.dy}}}},
        {"a cell off the board", {{Point{grid->colCt(), 0}, Direction::Left}}},
    };
    for (const Row& row : bad) {
        SCOPED_TRACE(row.name);
        ::testing::internal::CaptureStderr();
        assistant.takeAnswer(game, start, row.clicks, true);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(heard.empty()) << "no hint rather than a wrong one";
        EXPECT_NE(said.find("refused"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(grid->moveCt(), 0);
    }
    assistant.takeAnswer(game, start, solution, true);
    ASSERT_EQ(heard.size(), 1u) << "the solution itself is taken";
    EXPECT_EQ(heard.front(), solution.front());
}

TEST_F(AssistantOnAGame, SolveStopsWhereTheGameRefusesItsMove) {
    struct Row {
        const char* name;
        int refuseFrom;
    };
    const Row rows[] = {
        {"the first move refused", 1},
        {"the third move refused, two played", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        deal();
        assistant.refuseFrom = row.refuseFrom;
        assistant.solveMovesAsked = 0;
        assistant.takeAnswer(game, from(), solution, false);
        assistant.solveCommand();
        ASSERT_TRUE(turnEventLoopUntil([&] { return !assistant.isSolving(); }))
            << "Solve would ask for the same move again and again";
        EXPECT_EQ(assistant.solveMovesAsked, row.refuseFrom) << "asked once for the refused move";
        EXPECT_EQ(grid->moveCt(), row.refuseFrom - 1);
    }
}

} // namespace
} // namespace vardello
