// The game in play on one working grid: every move of the player goes through it, so that it can
// take moves back, make them again and tell the board what to animate.
#pragma once

#include "direction.h"
#include "grid.h"
#include "piece.h"
#include "point.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vardello {

class Game {
    struct Listeners;

public:
    // A move as the board animates it: the pieces in the order they moved, each one cell in the
    // same direction.
    struct Move {
        std::vector<Piece*> pieces;
        Direction direction = Direction::None;
    };
    using MoveListener = std::function<void(const Move&)>;

    // Keeps a move listener for as long as it lives.
    class MoveSubscription {
    public:
        MoveSubscription() = default;
        MoveSubscription(MoveSubscription&& other) noexcept;
        MoveSubscription& operator=(MoveSubscription&& other) noexcept;
        MoveSubscription(const MoveSubscription&) = delete;
        MoveSubscription& operator=(const MoveSubscription&) = delete;
        ~MoveSubscription();
        void cancel();

    private:
        friend class Game;
        MoveSubscription(std::weak_ptr<Listeners> listeners, std::uint64_t id);
        std::weak_ptr<Listeners> _listeners;
        std::uint64_t _id = 0;
    };

    // The game starts with an empty history; the grid's notifications are delivered through it.
    explicit Game(std::shared_ptr<Grid> grid);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game();

    const std::shared_ptr<Grid>& grid() const { return _grid; }

    // The player's requests; each returns whether anything moved. A move drops the moves taken
    // back so far: they can no longer be made again.
    // A press on a cell: the line move between the piece there and the blank.
    bool pressCell(Point cell);
    // An arrow key: the piece that can slide one cell in the direction.
    bool shift(Direction direction);
    // Shift with an arrow key: the press that makes the longest line move in the direction,
    // one move like any press; nothing where the arrow alone would move nothing.
    bool shiftLine(Direction direction);
    // Takes the last move back: the same pieces slide back, and the move count returns to what
    // it read before that move.
    bool undo();
    // Makes the last move taken back again.
    bool redo();
    bool canUndo() const { return !_done.empty(); }
    bool canRedo() const { return !_undone.empty(); }
    // Every working grid starts with no moves counted, so its move count always equals the
    // moves there are to take back.
    std::size_t movesToUndo() const { return _done.size(); }

    // Listeners hear every move at once, in the order they subscribed; the grid's own
    // notifications follow later, when its queue is drained.
    [[nodiscard]] MoveSubscription listen(MoveListener listener);

    // The grid's notifications wait in its queue until the game delivers them; wake is called
    // when a first one waits (the application posts a delivery to its event loop).
    void setWakeHook(std::function<void()> wake);
    std::size_t deliverNotifications();

private:
    struct Step {
        std::vector<Piece*> pieces; // in the order they moved; the pressed piece last
        Direction direction;
        int moveCtBefore;
    };

    bool record(std::vector<Piece*> pieces, Direction direction, int moveCtBefore);
    void tell(const Move& move) const;

    std::shared_ptr<Grid> _grid;
    std::vector<Step> _done;
    std::vector<Step> _undone;
    std::shared_ptr<Listeners> _listeners;
};

} // namespace vardello
