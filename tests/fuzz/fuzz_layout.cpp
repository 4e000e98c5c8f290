// The layout parser under libFuzzer: any counts and any text, then a few moves on what it built.
//
// An input is a header line and a layout: "4 3 abcd\n1 2 3 ... (x 12)". The header's first two
// integers are the column and row counts (saturated to int, so huge and negative counts are
// tried too); every byte after them is one move. Everything after the first line end is the
// layout, line ends included, since a parenthesised group must not span one.
#include "../support/gridinvariants.h"
#include "model/grid.h"

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vardello {
namespace {

constexpr std::size_t maxMoves = 32;

struct Input {
    int colCt = 0;
    int rowCt = 0;
    std::string_view moves;
    std::string_view layout;
};

// Reads an optional '-' and digits at `at`, saturating to int; leaves `at` after them.
std::optional<int> readCount(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] != '-' && (text[at] < '0' || text[at] > '9')) {
        ++at;
    }
    if (at == text.size()) {
        return std::nullopt;
    }
    const bool negative = text[at] == '-';
    if (negative) {
        ++at;
    }
    long long value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = std::min<long long>(value * 10 + (text[at] - '0'),
                                    std::numeric_limits<int>::max() + 1LL);
        ++at;
    }
    value = negative ? -value : std::min<long long>(value, std::numeric_limits<int>::max());
    return static_cast<int>(value);
}

Input split(std::string_view data) {
    Input input;
    const std::size_t lineEnd = data.find('\n');
    const std::string_view header = data.substr(0, lineEnd);
    if (lineEnd != std::string_view::npos) {
        input.layout = data.substr(lineEnd + 1);
    }
    std::size_t at = 0;
    input.colCt = readCount(header, at).value_or(0);
    input.rowCt = readCount(header, at).value_or(0);
    input.moves = header.substr(at, maxMoves);
    return input;
}

[[noreturn]] void fail(const Input& input, const std::string& what) {
    std::fprintf(stderr, "fuzz_layout: %s\n  counts %d x %d, layout \"%.*s\"\n", what.c_str(),
                 input.colCt, input.rowCt, static_cast<int>(input.layout.size()),
                 input.layout.data());
    std::abort();
}

// Allocations while the parser runs: the largest single block and the peak of live bytes.
struct AllocationWatch {
    bool on = false;
    std::size_t live = 0;
    std::size_t peak = 0;
    std::size_t largest = 0;
};
AllocationWatch watch;

void onMalloc(const volatile void*, std::size_t size) {
    if (watch.on) {
        watch.largest = std::max(watch.largest, size);
        watch.live += size;
        watch.peak = std::max(watch.peak, watch.live);
    }
}

void onFree(const volatile void* block) {
    if (watch.on && block != nullptr) {
        watch.live -=
            std::min(watch.live, __sanitizer_get_allocated_size(const_cast<const void*>(block)));
    }
}

// The rules every grid keeps (see gridInvariantBreak), and a solution that never changes.
void checkInvariants(const Input& input, const Grid& grid, const TileKeyMatrix& solution) {
    if (grid.solutionTileKeyMatrix() != solution) {
        fail(input, "the solution changed");
    }
    if (const std::string broken = testing::gridInvariantBreak(grid); !broken.empty()) {
        fail(input, broken);
    }
}

// One move as the board makes it: an arrow key, a click on a cell, or a short scramble.
// Returns the move count the grid must show afterwards.
int play(const Input& input, Grid& grid, std::uint8_t move) {
    static constexpr Direction arrows[] = {Direction::Left, Direction::Right, Direction::Up,
                                           Direction::Down};
    const int before = grid.moveCt();
    const int argument = move >> 3;
    switch (move & 7U) {
    case 0:
    case 1:
    case 2:
    case 3: {
        const Direction direction = arrows[move & 3U];
        const Point blank = grid.blankCell();
        Piece* moved = grid.ShiftDirection(direction);
        if (moved == nullptr) {
            return before;
        }
        // The piece slid into the old blank, which its leading edge now covers.
        if (grid.pieceAt(blank.x, blank.y) != moved) {
            fail(input, "an arrow move did not fill the blank");
        }
        return before + 1;
    }
    case 7: {
        std::mt19937_64 random(move);
        try {
            grid.randomize(random, argument % 9);
        } catch (const std::logic_error&) {
            // Allowed only for a board where nothing can slide into the blank.
            for (Direction direction : arrows) {
                auto probe = Grid::copy(grid);
                if (probe->ShiftDirection(direction) != nullptr) {
                    fail(input, "randomize gave up on a board that can move");
                }
            }
            return before;
        }
        return 0;
    }
    default: {
        const int cells = grid.colCt() * grid.rowCt();
        const int cell = argument % cells;
        Piece* piece = grid.pieceAt(cell % grid.colCt(), cell / grid.colCt());
        if (piece == nullptr) {
            return before;
        }
        const Direction direction = grid.DirectionPieceCanCascade(*piece);
        const Point start = piece->topLeft();
        const std::optional<std::vector<Piece*>> moved = grid.Cascade(*piece);
        if (moved.has_value() != (direction != Direction::None)) {
            fail(input, "a line move disagrees with its direction test");
        }
        if (!moved) {
            return before;
        }
        if (moved->empty() || moved->back() != piece ||
            piece->topLeft() != Point{start.x + direction.dx, start.y + direction.dy}) {
            fail(input, "a line move did not end with the clicked piece one cell on");
        }
        return before + 1;
    }
    }
}

void run(const Input& input) {
    // Every filled cell stands for at least one character of the layout, so the parser has no
    // reason to hold more than a small multiple of the layout's length.
    const std::size_t budget = 256 * input.layout.size() + 4096;
    watch = AllocationWatch{};
    watch.on = true;
    const std::shared_ptr<Grid> grid = Grid::Parse(input.colCt, input.rowCt, input.layout);
    watch.on = false;
    if (watch.largest > budget || watch.peak > budget) {
        fail(input, "the parser allocated " + std::to_string(watch.largest) + " bytes at once, " +
                        std::to_string(watch.peak) + " at peak, for a layout of " +
                        std::to_string(input.layout.size()) + " characters");
    }
    if (!grid) {
        return;
    }
    if (grid->colCt() != input.colCt || grid->rowCt() != input.rowCt) {
        fail(input, "the grid has other counts than asked for");
    }
    if (!grid->isSolved() || grid->moveCt() != 0) {
        fail(input, "a parsed grid that is not solved with no moves");
    }
    const TileKeyMatrix solution = grid->ComputeTileKeyMatrix();
    checkInvariants(input, *grid, solution);
    const std::vector<TileKey> keys = grid->uniqueTilePatternKeys();
    if (!std::binary_search(keys.begin(), keys.end(), grid->blankTileKey())) {
        fail(input, "the blank's key is not among the keys to load");
    }
    // Nothing survives from one call to the next: the same text builds the same board.
    const auto again = Grid::Parse(input.colCt, input.rowCt, input.layout);
    if (!again || again->ComputeTileKeyMatrix() != solution ||
        again->blankCell() != grid->blankCell()) {
        fail(input, "parsing the same layout twice gave different boards");
    }

    for (const char c : input.moves) {
        const int expected = play(input, *grid, static_cast<std::uint8_t>(c));
        checkInvariants(input, *grid, solution);
        if (grid->moveCt() != expected) {
            fail(input, "move count " + std::to_string(grid->moveCt()) + ", expected " +
                            std::to_string(expected));
        }
    }
    const auto copy = Grid::copy(*grid);
    checkInvariants(input, *copy, solution);
    if (copy->ComputeTileKeyMatrix() != grid->ComputeTileKeyMatrix() ||
        copy->moveCt() != grid->moveCt() || copy->isSolved() != grid->isSolved()) {
        fail(input, "a copy differs from its grid");
    }
}

} // namespace
} // namespace vardello

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(vardello::onMalloc, vardello::onFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vardello::run(vardello::split(text));
    return 0;
}
