// Exact tables for the stages of the larger boards.
//
// A stage brings a few pieces home while the pieces before them stand still. On its reduced
// board (the tiles it does not need are "any tile") the positions are few enough to walk them
// all: one table that follows the stage's tiles, the blank and every merged piece still moving
// knows the fewest clicks from each, and a stage is then a walk down the table, the shortest
// there is. A table depends only on the cells standing and the cells to fill, not on which
// tiles fill them, so it serves every position that meets the same stage.
#pragma once

#include "board.h"
#include "groupdistances.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace vardello {

class StageTables {
public:
    // At most `maxBytes` of tables kept (the oldest go first), none over `maxTableBytes`.
    StageTables(std::size_t maxBytes, std::size_t maxTableBytes)
        : _maxBytes(maxBytes), _maxTableBytes(maxTableBytes) {}

    enum class Outcome { Solved, Impossible, TooLarge, Stopped };
    struct Result {
        Outcome outcome = Outcome::TooLarge;
        std::vector<Step> steps;
    };
    // The shortest clicks that fill `cells` with the kinds the layout shows there, the pieces
    // on `still` standing. `labels` is the position with every piece on a label of its own
    // (`labelBoard`), `kindOf` each label's token on `board`. Impossible when no clicks do it
    // (whichever look-alike goes where); TooLarge when its table would outgrow the limit.
    //
    // With `next` (the cells of the stage after), the answer must leave that stage possible:
    // where the shortest way leaves it impossible (a merged piece or the blank shut away from
    // its tiles), a best-first search on the table looks further for an end that does not.
    Result solve(const Board& board, std::uint32_t still, const std::vector<int>& cells,
                 const TokenBoard& labelBoard, const Cells& labels,
                 const std::vector<std::uint8_t>& kindOf, std::stop_token stop,
                 const std::vector<int>* next = nullptr);

    std::size_t bytes() const { return _bytes; }

private:
    struct Table {
        std::uint32_t still = 0;
        std::vector<int> cells;
        Board::Stage stage;
        std::optional<GroupDistances> distances; // nullopt: too large
    };
    // The table's position for `labels`, the look-alikes given to the targets the nearest way;
    // nullopt when no way reaches the stage's end.
    struct Placed {
        Cells cells;
        int distance = 0;
        std::vector<std::uint8_t> tokenOfLabel; // each label's token on the stage's board
    };
    static std::optional<Placed> place(const Board& board, const Table& table,
                                       const TokenBoard& labelBoard, const Cells& labels,
                                       const std::vector<std::uint8_t>& kindOf);
    // Shared: a table in use stays alive while newer ones push it out.
    std::shared_ptr<const Table> tableFor(const Board& board, std::uint32_t still,
                                          const std::vector<int>& cells, std::stop_token stop);

    std::vector<std::shared_ptr<const Table>> _tables;
    std::size_t _bytes = 0;
    std::size_t _maxBytes;
    std::size_t _maxTableBytes;
};

} // namespace vardello
