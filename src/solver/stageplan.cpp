// Stage plans: see stageplan.h.
#include "stageplan.h"

#include <algorithm>
#include <bit>

namespace vardello {

namespace {

std::size_t at(int cell) {
    return static_cast<std::size_t>(cell);
}

std::uint32_t bit(int cell) {
    return 1U << cell;
}

// The goal cells row by row or column by column (see StageOrder).
std::vector<int> lineOrder(const TokenBoard& board, StageOrder order) {
    std::vector<int> cells;
    const int cols = board.colCt;
    const int rows = board.rowCt;
    if (!order.columnsFirst) {
        for (int y = 0; y + 2 < rows; ++y) {
            for (int i = 0; i < cols; ++i) {
                cells.push_back(y * cols + (order.fromFarEnd ? cols - 1 - i : i));
            }
        }
        for (int x = 0; x < cols; ++x) {
            for (int y = std::max(0, rows - 2); y < rows; ++y) {
                cells.push_back(y * cols + x);
            }
        }
    } else {
        for (int x = 0; x + 2 < cols; ++x) {
            for (int i = 0; i < rows; ++i) {
                cells.push_back((order.fromFarEnd ? rows - 1 - i : i) * cols + x);
            }
        }
        for (int y = 0; y < rows; ++y) {
            for (int x = std::max(0, cols - 2); x < cols; ++x) {
                cells.push_back(y * cols + x);
            }
        }
    }
    return cells;
}

// A merged piece and the line it slides along.
struct Track {
    bool horizontal = true;
    int line = 0;   // its row or column
    int length = 1; // cells it covers
    int home = 0;   // offset of its goal along the line
    std::uint32_t goal = 0;
};

class Planner {
public:
    explicit Planner(const Board& board) : _board(board), _goal(board.goals().front()) {
        _all = board.cellCt >= 32 ? ~0U : bit(board.cellCt) - 1;
        for (std::size_t t = 2; t < board.tokens.size(); ++t) {
            const TokenInfo& info = board.tokens[t];
            if (info.shape != TokenShape::Horizontal && info.shape != TokenShape::Vertical) {
                continue;
            }
            Track track;
            track.horizontal = info.shape == TokenShape::Horizontal;
            track.length = info.length;
            for (int c = board.cellCt - 1; c >= 0; --c) {
                if (_goal.token[at(c)] == t) {
                    track.goal |= bit(c);
                    track.line = track.horizontal ? c / board.colCt : c % board.colCt;
                    track.home = track.horizontal ? c % board.colCt : c / board.colCt;
                }
            }
            _tracks.push_back(track);
        }
    }

    StagePlan plan(StageOrder order, int lastGroupPieces, bool growGroups) const {
        StagePlan plan;
        plan.order = order;
        std::uint32_t locked = _board.wallMask();
        const std::vector<int> cells = fillOrder(order);
        for (int cell : cells) {
            if ((locked | bit(_board.blankHome())) & bit(cell)) {
                continue;
            }
            std::uint32_t group = bit(cell);
            const std::uint32_t rest = _all & ~locked & ~bit(_board.blankHome());
            if (piecesLeft(locked) <= lastGroupPieces &&
                (growGroups || isSolid(rest | bit(_board.blankHome())))) {
                group = rest;
            }
            for (const Track& track : _tracks) {
                if (group & track.goal) {
                    group |= track.goal;
                }
            }
            if (growGroups) {
                group = closed(locked, group);
            }
            plan.cost += stageCost(locked, group);
            std::vector<int>& stage = plan.groups.emplace_back();
            for (int c : cells) {
                if (group & bit(c)) {
                    stage.push_back(c);
                }
            }
            locked |= group;
        }
        return plan;
    }

private:
    // Whether tiles can change places freely in `region` (plain cells, nothing moving in it
    // counted): connected, and still connected without any one of its cells.
    bool isSolid(std::uint32_t region) const {
        auto connected = [&](std::uint32_t cells) {
            std::uint32_t reached = cells & (~cells + 1);
            for (std::uint32_t grown = 0; grown != reached;) {
                grown = reached;
                for (std::uint32_t r = reached; r != 0; r &= r - 1) {
                    reached |= neighbours(std::countr_zero(r)) & cells;
                }
            }
            return reached == cells;
        };
        if (!connected(region)) {
            return false;
        }
        for (std::uint32_t r = region; r != 0; r &= r - 1) {
            if (!connected(region & ~bit(std::countr_zero(r)))) {
                return false;
            }
        }
        return true;
    }
    std::uint32_t neighbours(int c) const {
        const int x = c % _board.colCt;
        const int y = c / _board.colCt;
        std::uint32_t near = 0;
        if (x > 0)
            near |= bit(c - 1);
        if (x + 1 < _board.colCt)
            near |= bit(c + 1);
        if (y > 0)
            near |= bit(c - _board.colCt);
        if (y + 1 < _board.rowCt)
            near |= bit(c + _board.colCt);
        return near;
    }

    std::vector<int> fillOrder(StageOrder order) const {
        std::vector<int> cells = lineOrder(_board, order);
        if (order.byDistance) {
            // Slides from the blank's home for a unit tile, nothing standing still yet.
            const Graph g = graph(0);
            std::vector<int> distance(at(_board.cellCt), 1000);
            std::vector<int> queue{_board.blankHome()};
            distance[at(_board.blankHome())] = 0;
            for (std::size_t head = 0; head < queue.size(); ++head) {
                const int c = queue[head];
                for (std::uint32_t l = g.links[at(c)]; l != 0; l &= l - 1) {
                    const int near = std::countr_zero(l);
                    if (distance[at(near)] == 1000) {
                        distance[at(near)] = distance[at(c)] + 1;
                        queue.push_back(near);
                    }
                }
            }
            std::stable_sort(cells.begin(), cells.end(),
                             [&](int a, int b) { return distance[at(a)] > distance[at(b)]; });
        }
        return cells;
    }

    int cellAt(const Track& track, int offset) const {
        return track.horizontal ? track.line * _board.colCt + offset
                                : offset * _board.colCt + track.line;
    }
    int span(const Track& track) const { return track.horizontal ? _board.colCt : _board.rowCt; }
    // The stretch of the line, free of `blocked` cells, that the piece can slide in around its
    // goal: first and last offset.
    std::pair<int, int> stretch(const Track& track, std::uint32_t blocked) const {
        int first = track.home;
        while (first > 0 && !(blocked & bit(cellAt(track, first - 1)))) {
            --first;
        }
        int last = track.home + track.length - 1;
        while (last + 1 < span(track) && !(blocked & bit(cellAt(track, last + 1)))) {
            ++last;
        }
        return {first, last};
    }
    std::uint32_t stretchCells(const Track& track, std::pair<int, int> range) const {
        std::uint32_t cells = 0;
        for (int o = range.first; o <= range.second; ++o) {
            cells |= bit(cellAt(track, o));
        }
        return cells;
    }

    // Where unit tiles can go with `locked` standing still: the cells they can stand in and,
    // per cell, the cells one slide away. A merged piece with little room covers some cells in
    // every position; tiles never pass it along its line (it carries only the blank across).
    struct Graph {
        std::uint32_t nodes = 0;
        std::vector<std::uint32_t> links;
    };
    Graph graph(std::uint32_t locked) const {
        Graph g;
        g.links.assign(at(_board.cellCt), 0);
        const std::uint32_t blocked = locked | _board.wallMask();
        g.nodes = _all & ~blocked;
        for (int c = 0; c < _board.cellCt; ++c) {
            if (!(g.nodes & bit(c))) {
                continue;
            }
            g.links[at(c)] = neighbours(c) & g.nodes;
        }
        return g;
    }

    // The group grown until locking it leaves no pocket, no region cut off from the blank's
    // home and no merged piece pinned away from its goal.
    std::uint32_t closed(std::uint32_t locked, std::uint32_t group) const {
        const int home = _board.blankHome();
        for (;;) {
            const std::uint32_t before = group;
            for (const Track& track : _tracks) {
                if (track.goal & locked) {
                    continue;
                }
                if (group & track.goal) {
                    group |= track.goal;
                    continue;
                }
                // Placing the group must not shut the piece in, nor off its goal's side.
                const std::uint32_t blocked = locked | _board.wallMask();
                const auto now = stretch(track, blocked);
                const auto after = stretch(track, blocked | group);
                const std::uint32_t lost =
                    stretchCells(track, now) & ~stretchCells(track, after) & ~group;
                if (after.second - after.first + 1 == track.length || lost != 0) {
                    group |= track.goal;
                }
            }
            const Graph g = graph(locked | group);
            std::uint32_t reached = bit(home) & g.nodes;
            for (std::uint32_t grown = 0; grown != reached;) {
                grown = reached;
                for (std::uint32_t r = reached; r != 0; r &= r - 1) {
                    reached |= g.links[at(std::countr_zero(r))];
                }
            }
            group |= g.nodes & ~reached;
            for (std::uint32_t r = reached & ~bit(home); r != 0; r &= r - 1) {
                const int c = std::countr_zero(r);
                if (std::popcount(g.links[at(c)]) <= 1) {
                    group |= bit(c);
                }
            }
            // A blank's home with one way in holds one tile whenever the blank is out, always
            // the same one: that tile has to be the last to move, so nothing waits for later.
            if ((g.nodes & bit(home)) && std::popcount(g.links[at(home)]) <= 1) {
                group |= _all & ~locked & ~_board.wallMask() & ~bit(home);
            }
            if (group == before) {
                return group;
            }
        }
    }

    // Pieces not yet standing still (a merged piece counts once).
    int piecesLeft(std::uint32_t locked) const {
        int count = 0;
        for (int c = 0; c < _board.cellCt; ++c) {
            if (!(locked & bit(c)) && c != _board.blankHome() &&
                _board.tokens[_goal.token[at(c)]].shape == TokenShape::Unit) {
                ++count;
            }
        }
        for (const Track& track : _tracks) {
            if (!(track.goal & locked)) {
                ++count;
            }
        }
        return count;
    }

    // Roughly how many positions the stage's search may meet: the blank and the group's unit
    // tiles told apart in the free cells, times the places of the merged pieces still moving.
    double stageCost(std::uint32_t locked, std::uint32_t group) const {
        const std::uint32_t blocked = locked | _board.wallMask();
        double cost = 1;
        int free = std::popcount(_all & ~blocked);
        for (std::uint32_t g = group | bit(_board.blankHome()); g != 0; g &= g - 1) {
            const int c = std::countr_zero(g);
            if (_board.tokens[_goal.token[at(c)]].shape == TokenShape::Unit ||
                c == _board.blankHome()) {
                cost *= std::max(1, free--);
            }
        }
        for (const Track& track : _tracks) {
            if (!(track.goal & locked)) {
                const auto [first, last] = stretch(track, blocked);
                cost *= last - first - track.length + 2;
            }
        }
        return cost;
    }

    const Board& _board;
    const Cells& _goal;
    std::uint32_t _all = 0;
    std::vector<Track> _tracks;
};

} // namespace

StagePlan planStages(const Board& board, StageOrder order, int lastGroupPieces, bool growGroups) {
    return Planner(board).plan(order, lastGroupPieces, growGroups);
}

std::vector<StagePlan> stagePlans(const Board& board, int lastGroupPieces) {
    const Planner planner(board);
    auto cheapestFirst = [](std::vector<StagePlan> plans) {
        std::stable_sort(plans.begin(), plans.end(),
                         [](const StagePlan& a, const StagePlan& b) { return a.cost < b.cost; });
        return plans;
    };
    std::vector<StagePlan> grown;
    for (StageOrder order : {StageOrder{false, false, false}, StageOrder{true, false, false},
                             StageOrder{false, true, false}, StageOrder{true, true, false},
                             StageOrder{false, false, true}, StageOrder{true, false, true}}) {
        grown.push_back(planner.plan(order, lastGroupPieces, true));
        grown.back().weight = 2;
    }
    std::vector<StagePlan> single;
    for (StageOrder order : {StageOrder{false, false, false}, StageOrder{true, false, false},
                             StageOrder{false, true, false}, StageOrder{true, true, false}}) {
        single.push_back(planner.plan(order, lastGroupPieces, false));
    }
    std::vector<StagePlan> plans = cheapestFirst(std::move(grown));
    for (StagePlan& plan : cheapestFirst(std::move(single))) {
        plans.push_back(std::move(plan));
    }
    return plans;
}

} // namespace vardello
