// What a move of the player pays on the UI thread to cancel the solver's search at work: a
// question on a freshly chosen 5×5 board (the solver filling its tables), cancelled a few
// milliseconds after it was asked. Target: well under a frame (1 ms).
#include "game/solverrunner.h"
#include "model/catalogue.h"
#include "model/difficulty.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <thread>

namespace vardello {
namespace {

void BM_MoveCancelsTheSearchAtWork(benchmark::State& state) {
    std::mt19937_64 random(5);
    const Wireframes wireframes = makeWireframes();
    const std::shared_ptr<Grid> grid =
        scrambledGrid(wireframes.at("Level 12 (5×5)").front().second,
                      getRandomMovesRequired(Difficulty::Hard), random);
    const SolverPosition from = SolverPosition::of(*grid);
    SolverRunner runner;
    for (auto _ : state) {
        state.PauseTiming();
        runner.forgetBoard(); // a new board each time: the search fills its tables anew
        runner.find(from, [](std::vector<SolverClick>) {});
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // well into the search
        state.ResumeTiming();
        runner.cancel();
    }
}
BENCHMARK(BM_MoveCancelsTheSearchAtWork)
    ->Iterations(40)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vardello
