// Solver figures on every board of the catalogue, from "Hard" scrambles with fixed seeds.
//
//   bench_solver [scrambles per board] [board filter]
//
// Per board: hint time (the time to the whole answer, which is the time to its first click) as
// median, 95th percentile and maximum; the first call's time apart (it builds the tables); mean
// solution length against the best known length; following the plan's hints and asking the solver
// afresh after every click, both to the solved board; the solver's peak extra resident memory and
// what is left of it once the solver is gone. On boards of up to 16 cells every scramble is also
// solved shortest (deepening searches bounded by group distance tables larger than the solver's,
// filled after the memory figures are taken, on every core; at most 300M positions a scramble) and
// the answers' lengths compared with those: "opt" is how many were found of how many tried,
// "ratio<max" the mean and the largest answer / shortest where found, and a last line sums them up
// over all those boards. On 5×5 the first three answers are compared with the best that ten
// seconds of wide beams find (printed as answer/best under the board). Also per board: which of
// the solver's searches answered how often (Solver::lastSearch).
#include "model/catalogue.h"
#include "solver/beamsearch.h"
#include "solver/board.h"
#include "solver/groupdistances.h"
#include "solver/pathpolish.h"
#include "solver/solver.h"
#include "solver/solverplan.h"

#include "../../tests/support/shortestsearch.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <numeric>
#include <random>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace vardello {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Resident set size and its peak, in kB, from /proc/self/status.
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::atol(line.c_str() + prefix.size());
        }
    }
    return -1;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

// Replays clicks through the real grid; true when every click is legal and the end is solved.
bool replays(const Grid& start, const std::vector<SolverClick>& clicks) {
    auto grid = Grid::copy(start);
    for (const SolverClick& click : clicks) {
        Piece* piece = grid->pieceAt(click.cell.x, click.cell.y);
        if (piece == nullptr || grid->DirectionPieceCanCascade(*piece) != click.direction ||
            !grid->Cascade(*piece)) {
            return false;
        }
    }
    return grid->isSolved();
}

// Follows hints click by click through the real grid: from the plan, or (plan == nullptr)
// asking the solver afresh in every position. Gives the clicks made, or -1 if it never ends.
long followHints(Solver& solver, const Grid& start, const SolverPlan* plan, std::size_t limit) {
    auto grid = Grid::copy(start);
    long made = 0;
    while (!grid->isSolved()) {
        if (static_cast<std::size_t>(made) > limit) {
            return -1;
        }
        const SolverPosition now = SolverPosition::of(*grid);
        std::optional<SolverClick> hint;
        if (plan != nullptr) {
            hint = plan->nextFrom(now);
        } else {
            const auto clicks = solver.solve(now);
            if (clicks && !clicks->empty()) {
                hint = clicks->front();
            }
        }
        if (!hint || !grid->Cascade(*grid->pieceAt(hint->cell.x, hint->cell.y))) {
            return -1;
        }
        ++made;
    }
    return made;
}

// The shortest answer that wide beams find within `budget`: the solver's search with tables
// four times the solver's and widths from 4 to 40 times its widest, each answer shortened
// with a deeper look-ahead than the solver's. 0 when none finished in time.
std::size_t bestWithin(const std::shared_ptr<const Board>& board, const Cells& start,
                       std::chrono::seconds budget) {
    std::stop_source source;
    std::jthread timer([&source, budget](std::stop_token cancelled) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        if (!wake.wait_for(lock, cancelled, budget, [] { return false; })) {
            source.request_stop();
        }
    });
    const std::stop_token stop = source.get_token();
    std::size_t best = 0;
    const std::optional<GroupGuide> guide = GroupGuide::of(board, std::size_t{4} << 20, stop);
    const std::optional<Cells> searched = guide ? guide->assign(start) : std::nullopt;
    for (const std::size_t width : {std::size_t{20000}, std::size_t{50000}, std::size_t{200000}}) {
        bool stopped = false;
        if (!searched) {
            break;
        }
        std::optional<std::vector<Step>> steps =
            searchBeam(*guide, *searched, width, stop, stopped);
        if (stopped) {
            break;
        }
        if (steps) {
            *steps = polishPath(*board, start, std::move(*steps), 4, stop);
            if (!stop.stop_requested() && (best == 0 || steps->size() < best)) {
                best = steps->size();
            }
        }
    }
    timer.request_stop();
    return best;
}

int run(int scrambles, const std::string& filter) {
    // The game's own malloc thresholds, so freed memory is measured as the game would keep it.
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);

    std::printf("Solver, %d Hard scrambles per board (fixed seeds), one thread. Times in ms.\n",
                scrambles);
    std::printf("%-34s %7s %7s %7s %8s %7s %6s %6s %6s %6s %6s %9s\n", "board", "median", "p95",
                "max", "first", "length", "plan", "fresh", "peakMB", "leftMB", "opt", "ratio<max");
    const Wireframes wireframes = makeWireframes();
    int boardIndex = 0;
    bool allGood = true;
    std::vector<double> smallRatios; // answer / shortest, every scramble of the small boards
    for (const auto& [level, designs] : wireframes.entries()) {
        for (const auto& [design, factory] : designs.entries()) {
            ++boardIndex;
            const std::string name = level.substr(0, level.find(' ', 6)) + " " + design;
            if (!filter.empty() && (level + " " + design).find(filter) == std::string::npos) {
                continue;
            }
            std::mt19937_64 random(1000 + static_cast<unsigned>(boardIndex));
            std::vector<std::shared_ptr<Grid>> grids;
            for (int i = 0; i < scrambles; ++i) {
                grids.push_back(scrambledGrid(factory, 10000, random));
            }
            const long rssBefore = statusKb("VmRSS");
            resetPeak();
            std::vector<double> times;
            std::vector<double> lengths;
            std::vector<double> lengthOf(grids.size(), -1.0); // per scramble, -1 unsolved
            double first = 0;
            int planOk = 0;
            int freshOk = 0;
            int freshTried = 0;
            bool replayOk = true;
            int gaveUp = 0;
            std::map<std::string, int> answeredBy; // per search of the solver
            const int cellCt = grids.front()->colCt() * grids.front()->rowCt();
            // Walks asking afresh after every click: two on boards up to 3×4, one on 4×4.
            const std::size_t freshWalks = cellCt <= 12 ? 2 : cellCt <= 16 ? 1 : 0;
            {
                Solver solver(SolverPosition::of(*grids.front()));
                for (std::size_t i = 0; i < grids.size(); ++i) {
                    const SolverPosition from = SolverPosition::of(*grids[i]);
                    const auto start = Clock::now();
                    std::optional<std::vector<SolverClick>> clicks;
                    try {
                        clicks = solver.solve(from);
                    } catch (const std::runtime_error&) {
                        ++gaveUp;
                    }
                    const double ms = msSince(start);
                    if (i == 0) {
                        first = ms;
                    } else {
                        times.push_back(ms);
                    }
                    if (!clicks) {
                        if (gaveUp >= 2 && i < 3) {
                            break; // a board the solver cannot finish yet: no use timing more
                        }
                        continue;
                    }
                    ++answeredBy[clicks->empty() ? "solved" : std::string(solver.lastSearch())];
                    if (!replays(*grids[i], *clicks)) {
                        replayOk = false;
                        continue;
                    }
                    lengths.push_back(static_cast<double>(clicks->size()));
                    lengthOf[i] = static_cast<double>(clicks->size());
                    const SolverPlan plan(from, *clicks);
                    if (followHints(solver, *grids[i], &plan, clicks->size()) ==
                        static_cast<long>(clicks->size())) {
                        ++planOk;
                    }
                    // Asking afresh after every click costs a whole solve per click: a few
                    // walks on the small boards.
                    if (i < freshWalks) {
                        ++freshTried;
                        if (followHints(solver, *grids[i], nullptr, 20 * clicks->size()) >= 0) {
                            ++freshOk;
                        }
                    }
                }
            }
            const long peak = statusKb("VmHWM");
            const long left = statusKb("VmRSS");
            // Shortest answers, measured after the memory figures (their tables are large).
            int optimumTried = 0;
            int optimumFound = 0;
            double ratioSum = 0;
            double ratioMax = 0;
            const int cells = grids.front()->colCt() * grids.front()->rowCt();
            if (cells <= 16 && !lengths.empty()) {
                const auto board = Board::of(*grids.front());
                constexpr std::size_t million = std::size_t{1} << 20;
                const std::optional<GroupDistances> bound =
                    GroupDistances::of(*board, {12 * million, 40 * million}, {});
                // Every scramble, on every core: the shortest searches only read the tables.
                std::vector<int> shortestOf(grids.size(), -1);
                std::atomic<std::size_t> next{0};
                std::vector<std::jthread> workers;
                for (unsigned t = 0; bound && t < std::max(1U, std::thread::hardware_concurrency());
                     ++t) {
                    workers.emplace_back([&] {
                        for (std::size_t i; (i = next++) < grids.size();) {
                            if (lengthOf[i] >= 0) {
                                const auto shortest = testing::searchShortestSmall(
                                    *board, *bound, board->cellsOf(*grids[i]), 300000000, {});
                                shortestOf[i] = shortest ? static_cast<int>(shortest->size()) : -1;
                            }
                        }
                    });
                }
                workers.clear();
                for (std::size_t i = 0; i < grids.size(); ++i) {
                    if (lengthOf[i] < 0) {
                        continue;
                    }
                    ++optimumTried;
                    if (shortestOf[i] >= 0) {
                        ++optimumFound;
                        const double ratio =
                            lengthOf[i] / std::max(1.0, static_cast<double>(shortestOf[i]));
                        ratioSum += ratio;
                        ratioMax = std::max(ratioMax, ratio);
                        smallRatios.push_back(ratio);
                    }
                }
            }
            std::string longSearch; // 5×5: the first answers against the long search's
            if (cells > 16 && !lengths.empty()) {
                // No shortest answers here: the answers against the best of ten seconds of
                // every other way ("opt" counts the scrambles where one was found, "ratio" is
                // then answer / best, marked with a "~").
                const auto board = Board::of(*grids.front());
                const std::size_t tries = std::min<std::size_t>(3, grids.size());
                for (std::size_t i = 0; i < tries; ++i) {
                    if (lengthOf[i] < 0) {
                        continue;
                    }
                    ++optimumTried;
                    const std::size_t best =
                        bestWithin(board, board->cellsOf(*grids[i]), std::chrono::seconds(10));
                    longSearch += " " + std::to_string(static_cast<int>(lengthOf[i])) + "/" +
                                  (best > 0 ? std::to_string(best) : std::string("-"));
                    if (best > 0) {
                        ++optimumFound;
                        ratioSum += lengthOf[i] / std::min(static_cast<double>(best), lengthOf[i]);
                    }
                }
            }
            if (times.empty()) {
                times.push_back(first);
            }
            const double meanLength = std::accumulate(lengths.begin(), lengths.end(), 0.0) /
                                      static_cast<double>(std::max<std::size_t>(1, lengths.size()));
            char ratio[24] = "-";
            if (optimumFound > 0) {
                if (cells <= 16) {
                    std::snprintf(ratio, sizeof ratio, "%.2f<%.2f", ratioSum / optimumFound,
                                  ratioMax);
                } else {
                    std::snprintf(ratio, sizeof ratio, "~%.2f", ratioSum / optimumFound);
                }
            }
            std::printf("%-34s %7.1f %7.1f %7.1f %8.1f %7.1f %3d/%-2d %3d/%-2d %6.1f %6.1f "
                        "%3d/%-2d %9s%s%s\n",
                        name.c_str(), percentile(times, 0.5), percentile(times, 0.95),
                        *std::max_element(times.begin(), times.end()), first, meanLength, planOk,
                        scrambles, freshOk, freshTried,
                        static_cast<double>(peak - rssBefore) / 1024.0,
                        static_cast<double>(left - rssBefore) / 1024.0, optimumFound, optimumTried,
                        ratio, replayOk ? "" : "  REPLAY FAILED", gaveUp > 0 ? "  GAVE UP" : "");
            std::string searches;
            for (const auto& [way, count] : answeredBy) {
                searches += " " + way + ": " + std::to_string(count);
            }
            std::printf("    answered by:%s\n", searches.c_str());
            if (!longSearch.empty()) {
                std::printf("    first three, answer/long search:%s\n", longSearch.c_str());
            }
            std::fflush(stdout);
            allGood = allGood && replayOk && gaveUp == 0 && planOk == scrambles;
        }
    }
    if (!smallRatios.empty()) {
        const auto over = [&](double limit) {
            return std::count_if(smallRatios.begin(), smallRatios.end(),
                                 [limit](double r) { return r > limit + 1e-9; });
        };
        std::printf("Boards of up to 16 cells: answers %.3f × the shortest on average, at most "
                    "%.2f; %td of %zu over 1.15, %td over 1.3.\n",
                    std::accumulate(smallRatios.begin(), smallRatios.end(), 0.0) /
                        static_cast<double>(smallRatios.size()),
                    *std::max_element(smallRatios.begin(), smallRatios.end()), over(1.15),
                    smallRatios.size(), over(1.3));
    }
    std::printf(allGood ? "Every scramble solved and replayed.\n"
                        : "Some scrambles unsolved or not replayed (see above).\n");
    return 0; // figures, not a verdict: `make bench` goes on to the other benchmarks
}

} // namespace
} // namespace vardello

int main(int argc, char** argv) {
    const int scrambles = argc > 1 ? std::max(2, std::atoi(argv[1])) : 50;
    const std::string filter = argc > 2 ? argv[2] : "";
    return vardello::run(scrambles, filter);
}
