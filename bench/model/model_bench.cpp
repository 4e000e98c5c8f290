// Model speed: a Hard scramble pass, parsing the catalogue, a line move with its solved test.
#include "model/catalogue.h"
#include "model/grid.h"

#include <benchmark/benchmark.h>
#include <random>

namespace vardello {
namespace {

// One "Hard" pass: 10000 random moves on a 5×5 board (target: at most 0.5 ms).
void HardPassOn5x5(benchmark::State& state) {
    const Wireframes wireframes = makeWireframes();
    const GridFactory& factory = wireframes.at("Level 12 (5×5)").at("5×5 grid #1");
    std::mt19937_64 random(42);
    auto grid = factory();
    for (auto _ : state) {
        grid->randomize(random, 10000);
        benchmark::DoNotOptimize(grid->isSolved());
    }
}
BENCHMARK(HardPassOn5x5)->Unit(benchmark::kMicrosecond);

// Every catalogue layout parsed once (target: at most 50 µs in all).
void ParseAll46Layouts(benchmark::State& state) {
    const Wireframes wireframes = makeWireframes();
    std::vector<GridFactory> factories;
    for (const auto& level : wireframes.entries()) {
        for (const auto& design : level.second.entries()) {
            factories.push_back(design.second);
        }
    }
    for (auto _ : state) {
        for (const GridFactory& factory : factories) {
            benchmark::DoNotOptimize(factory());
        }
    }
    state.counters["boards"] = static_cast<double>(factories.size());
}
BENCHMARK(ParseAll46Layouts)->Unit(benchmark::kMicrosecond);

// A click's line move across a 5×5 row, with the solved test after each piece, and the line
// move back (target: at most 1 µs per line move).
void LineMoveWithSolvedTest(benchmark::State& state) {
    auto grid = Grid::Parse(5, 5,
                            "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 "
                            "(x 25)");
    for (auto _ : state) {
        // Blank at the lower right: clicking the row's first tile moves four tiles right...
        benchmark::DoNotOptimize(grid->Cascade(*grid->pieceAt(0, 4)));
        // ...and clicking the last one moves them back.
        benchmark::DoNotOptimize(grid->Cascade(*grid->pieceAt(4, 4)));
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(LineMoveWithSolvedTest)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace vardello
