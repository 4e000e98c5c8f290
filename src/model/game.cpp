// The game in play: moves, taking them back and making them again.
#include "game.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vardello {

struct Game::Listeners {
    std::vector<std::pair<std::uint64_t, MoveListener>> entries;
    std::uint64_t nextId = 1;
};

namespace {

Direction opposite(Direction direction) {
    return Direction{-direction.dx, -direction.dy};
}

} // namespace

Game::MoveSubscription::MoveSubscription(std::weak_ptr<Listeners> listeners, std::uint64_t id)
    : _listeners(std::move(listeners)), _id(id) {}

Game::MoveSubscription::MoveSubscription(MoveSubscription&& other) noexcept
    : _listeners(std::move(other._listeners)), _id(std::exchange(other._id, 0)) {}

Game::MoveSubscription& Game::MoveSubscription::operator=(MoveSubscription&& other) noexcept {
    if (this != &other) {
        cancel();
        _listeners = std::move(other._listeners);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

Game::MoveSubscription::~MoveSubscription() {
    cancel();
}

void Game::MoveSubscription::cancel() {
    if (auto listeners = _listeners.lock()) {
        std::erase_if(listeners->entries, [this](const auto& entry) { return entry.first == _id; });
    }
    _listeners.reset();
    _id = 0;
}

Game::Game(std::shared_ptr<Grid> grid)
    : _grid(std::move(grid)), _listeners(std::make_shared<Listeners>()) {}

Game::~Game() {
    // Deliveries still waiting belong to this game's moves; nobody drains them any more.
    _grid->notifications().setWakeHook(nullptr);
}

bool Game::pressCell(Point cell) {
    Piece* piece = _grid->pieceAt(cell.x, cell.y);
    if (piece == nullptr) {
        return false;
    }
    const int before = _grid->moveCt();
    const Direction direction = _grid->DirectionPieceCanCascade(*piece);
    std::optional<std::vector<Piece*>> moved = _grid->Cascade(*piece);
    if (!moved) {
        return false;
    }
    return record(std::move(*moved), direction, before);
}

bool Game::shift(Direction direction) {
    const int before = _grid->moveCt();
    Piece* piece = _grid->ShiftDirection(direction);
    if (piece == nullptr) {
        return false;
    }
    return record({piece}, direction, before);
}

bool Game::shiftLine(Direction direction) {
    const std::optional<Point> cell = _grid->FarthestCascadeCell(direction);
    return cell && pressCell(*cell);
}

bool Game::record(std::vector<Piece*> pieces, Direction direction, int moveCtBefore) {
    _undone.clear();
    _done.push_back(Step{pieces, direction, moveCtBefore});
    tell(Move{std::move(pieces), direction});
    return true;
}

bool Game::undo() {
    if (_done.empty()) {
        return false;
    }
    Step step = std::move(_done.back());
    _done.pop_back();
    // The piece that moved first now stands at the far end of the line from the blank, with
    // the rest of the line between: a press on it slides the same pieces back.
    std::optional<std::vector<Piece*>> back = _grid->Cascade(*step.pieces.front());
    if (!back || back->size() != step.pieces.size()) {
        throw std::logic_error("a recorded move cannot be taken back");
    }
    _grid->restoreMoveCt(step.moveCtBefore);
    const Direction direction = opposite(step.direction);
    _undone.push_back(std::move(step));
    tell(Move{std::move(*back), direction});
    return true;
}

bool Game::redo() {
    if (_undone.empty()) {
        return false;
    }
    Step step = std::move(_undone.back());
    _undone.pop_back();
    std::optional<std::vector<Piece*>> again = _grid->Cascade(*step.pieces.back());
    if (!again || *again != step.pieces) {
        throw std::logic_error("a move taken back cannot be made again");
    }
    const Direction direction = step.direction;
    _done.push_back(std::move(step));
    tell(Move{std::move(*again), direction});
    return true;
}

Game::MoveSubscription Game::listen(MoveListener listener) {
    const std::uint64_t id = _listeners->nextId++;
    _listeners->entries.emplace_back(id, std::move(listener));
    return MoveSubscription(_listeners, id);
}

void Game::tell(const Move& move) const {
    // A listener may cancel itself or another while it runs: each is looked up afresh, and
    // one cancelled before its turn is not called.
    std::vector<std::uint64_t> ids;
    for (const auto& entry : _listeners->entries) {
        ids.push_back(entry.first);
    }
    for (std::uint64_t id : ids) {
        auto& entries = _listeners->entries;
        auto it = std::find_if(entries.begin(), entries.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it != entries.end()) {
            MoveListener listener = it->second; // the call may erase the entry
            listener(move);
        }
    }
}

void Game::setWakeHook(std::function<void()> wake) {
    _grid->notifications().setWakeHook(std::move(wake));
}

std::size_t Game::deliverNotifications() {
    return _grid->notifications().drain();
}

} // namespace vardello
