// The solver: the clicks that take a position of one board to its solved pattern.
//
// On every board, a beam search over whole positions (searchBeam), 300 positions a layer, then
// 1,200, 4,800 and 19,200. Its tables (GroupGuide) each follow a few tiles exactly, together
// with the blank and every merged piece, cut three ways; one click moves tiles of several
// groups, so their sum overcounts and guides the beam rather than bounding anything. Where a
// board has a few solved positions (the blank at either end of the plus-sign designs), a beam
// heads for each and the shorter answer is taken. Where every width gives up, the last resort
// is a depth-first search below a limit raised step by step (searchDeepening), on the game's
// own board with every solved position counting (the beam's look-alikes, told apart, commit
// it to one): it keeps only its path, so it cannot run out of room, and in time it reaches
// every position the clicks can solve. It is slow on 5×5, and no benchmark scramble has come
// to it. Every answer is then shortened.
//
// Thread rules: a Solver is made for one board and may be handed to a worker thread; solve()
// is called from one thread at a time (it keeps tables between calls and is not locked).
// SolverPosition values are immutable and may be shared between threads freely. Tables are
// built inside solve(), never in the constructor, and freed with the Solver. The tables are
// all it keeps: the same position always gets the same answer.
#pragma once

#include "solverposition.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

namespace vardello {

class Board;
struct Cells;
struct Step;
class GroupGuide;

class Solver {
public:
    // The distance tables of a board, filled on the first question: each group table takes a
    // third of it, on 5×5 never less than 2 MB (smaller tables leave the search there without
    // an answer for too long), on the smaller boards between 64 KB and 2 MB (1 MB up to 12
    // open cells), where smaller tables give longer answers.
    static constexpr std::size_t defaultTableBytes = std::size_t{6} << 20;

    // Any position of the board: only the board's shape and solution are taken from it.
    explicit Solver(const SolverPosition& anyPositionOfThatBoard,
                    std::size_t tableBytes = defaultTableBytes);
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Clicks from `from` to a solved position (none when it is solved already), each legal in
    // the position the ones before it leave. nullopt only when `stop` was requested, which it
    // notices within a few milliseconds. Throws std::invalid_argument for a position of
    // another board.
    std::optional<std::vector<SolverClick>> solve(const SolverPosition& from,
                                                  std::stop_token stop = {});

    // Which search gave the last answer ("beam 300" to "beam 19200", "deepening";
    // empty when solved already or stopped): for the benchmark's figures.
    std::string_view lastSearch() const { return _lastSearch; }

private:
    std::optional<std::vector<Step>> search(const Cells& start, std::stop_token stop);

    std::shared_ptr<const Board> _board;
    std::size_t _tableBytes;
    std::vector<GroupGuide> _guides; // the beam's tables, built on first use
    std::string_view _lastSearch;
};

} // namespace vardello
