// The screen's arrangements: portrait, landscape and square, each a column of the same sections
// in the same order, differing only in where the sections go and which gaps separate them.
#include "screen/arrangement.h"

#include "board/boardgeometry.h"
#include "screen/pixels.h"
#include "screen/theme.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vardello {

namespace {

// Where the backdrop's fade starts to leave the plain surface, along its line.
constexpr double verticalFadeStart = 0.3;
constexpr double diagonalFadeStart = 0.2;
// The yellow's opacity at the end of the fade.
constexpr double fadeOpacity = 0.75;
// Below the least legible list size the selection row gives up width instead: its columns keep
// this share of the row's width between them, but never less than two pixels.
constexpr int squeezedGapsPerRow = 60;
constexpr int leastSqueezedGap = 2;
// The message over the board's place keeps this share of the board's width free on each side.
constexpr int boardMessageInsetsPerWidth = 8;

// "Spread": the free width is shared equally around the members, half a share at each end.
std::vector<int> spread(int left, int width, const std::vector<int>& widths) {
    int used = 0;
    for (int w : widths) {
        used += w;
    }
    const double share = double(width - used) / double(widths.size());
    std::vector<int> lefts;
    double x = left + share / 2;
    for (int w : widths) {
        lefts.push_back(px(x));
        x += w + share;
    }
    return lefts;
}

// The sizes of one pass with the arrangement's own gaps, and the rules that place each section
// at a given corner or in a given space.
class Placer {
public:
    Placer(const Dimensions& d, const SectionSizes& sizes, Arrangement& out)
        : _d(d), _sizes(sizes), _out(out),
          _gap(px(d.orientation == Orientation::landscape ? d.space1 : d.space2)),
          _margin(px(d.space4)), _goalBox(goalBox(d, sizes)),
          _board(boardBound(d, sizes.boardGrid)) {
        for (std::size_t i = 0; i < 3; ++i) {
            _selectionHeight =
                std::max(_selectionHeight, sizes.labels[i].height() + sizes.lists[i].height());
        }
    }

    int gap() const { return _gap; }
    int titleHeight() const { return _sizes.titleHeight; }
    int selectionHeight() const { return _selectionHeight; }

    QSize goalSection() const {
        return {std::max(_sizes.goalLabel.width(), _goalBox.width()),
                _sizes.goalLabel.height() + _goalBox.height()};
    }
    QSize buttonColumn() const {
        return {_sizes.button.width() + 2 * _margin, 4 * (_sizes.button.height() + 2 * _margin)};
    }
    // The move count line is as wide as the board, over it.
    QSize boardSection() const { return {_board.width(), _sizes.moveLineHeight + _board.height()}; }

    void placeTitle(int left, int top, int width) const {
        _out.titleBand = QRect(left, top, width, _sizes.titleHeight);
    }

    void placeSelectionRow(int left, int top, int width) const {
        std::vector<int> widths(3);
        int total = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            widths[i] = columnWidth(i);
            total += widths[i];
        }
        std::array<int, 3> listWidths{_sizes.lists[0].width(), _sizes.lists[1].width(),
                                      _sizes.lists[2].width()};
        int gap = selectionColumnGap(_d);
        if (total + 2 * gap > width) {
            // Smaller than any legible size allows: the lists give up width (their values are
            // shortened) so that no column overlaps the next.
            gap = std::max(leastSqueezedGap, width / squeezedGapsPerRow);
            const int room = std::max(0, width - 4 * gap);
            for (std::size_t i = 0; i < 3; ++i) {
                widths[i] = room * widths[i] / std::max(1, total);
                listWidths[i] = std::min(listWidths[i], widths[i]);
            }
            total = widths[0] + widths[1] + widths[2];
        }
        // Spread across the row, but never closer than the gap: what a spread would take from
        // the gaps between columns comes off the ends instead.
        std::vector<int> lefts = spread(left, width, widths);
        if ((width - total) / 3 < gap) {
            int x = left + (width - total - 2 * gap) / 2;
            for (std::size_t i = 0; i < 3; ++i) {
                lefts[i] = x;
                x += widths[i] + gap;
            }
        }
        for (std::size_t i = 0; i < 3; ++i) {
            const QSize label = _sizes.labels[i];
            _out.labels[i] = QRect(lefts[i] + (widths[i] - label.width()) / 2, top, label.width(),
                                   label.height());
            _out.lists[i] = QRect(lefts[i] + (widths[i] - listWidths[i]) / 2, top + label.height(),
                                  listWidths[i], _sizes.lists[i].height());
        }
    }

    // "Goal:" over the thumbnail, both centred in the section.
    void placeGoalSection(QPoint topLeft) const {
        const QSize section = goalSection();
        const QSize label = _sizes.goalLabel;
        _out.goalLabel = QRect(topLeft.x() + (section.width() - label.width()) / 2, topLeft.y(),
                               label.width(), label.height());
        _out.goalBox = QRect(topLeft.x() + (section.width() - _goalBox.width()) / 2,
                             topLeft.y() + label.height(), _goalBox.width(), _goalBox.height());
    }

    // The four buttons one under the other, each with its margin on all four sides.
    void placeButtonColumn(QPoint topLeft) const {
        const QSize button = _sizes.button;
        int y = topLeft.y();
        for (QRect& rect : _out.buttons) {
            rect = QRect(topLeft.x() + _margin, y + _margin, button.width(), button.height());
            y += button.height() + 2 * _margin;
        }
    }

    // The move count line over the board, the pair centred vertically in its space.
    void placeBoardSection(QRect space) const {
        const QSize section = boardSection();
        const int left = space.left() + (space.width() - section.width()) / 2;
        const int top = space.top() + std::max(0, (space.height() - section.height()) / 2);
        _out.moveCountLine = QRect(left, top, _board.width(), _sizes.moveLineHeight);
        _out.board = QRect(QPoint(left, top + _sizes.moveLineHeight), _board);
        const int inset = _board.width() / boardMessageInsetsPerWidth;
        _out.boardMessage = _out.board.adjusted(inset, 0, -inset, 0);
    }

private:
    int columnWidth(std::size_t i) const {
        return std::max(_sizes.labels[i].width(), _sizes.lists[i].width());
    }

    // The thumbnail with the goal's proportions within goalSize; while the pictures load, a
    // placeholder box of the whole goalSize.
    static QSize goalBox(const Dimensions& d, const SectionSizes& sizes) {
        if (!sizes.goalShown) {
            return {px(d.goalSize), px(d.goalSize)};
        }
        return applySizeRule(QSizeF(0, 0), QSizeF(d.goalSize, d.goalSize), sizes.goalGrid.width(),
                             sizes.goalGrid.height())
            .toSize();
    }

    const Dimensions& _d;
    const SectionSizes& _sizes;
    Arrangement& _out;
    int _gap;
    int _margin;
    QSize _goalBox;
    QSize _board;
    int _selectionHeight = 0;
};

// One column stacked from the top with only the named gaps: title, selection row, goal beside
// the buttons, then the board section right under them.
void arrangePortrait(const Dimensions& d, const Placer& p) {
    const int width = px(d.size.width());
    int y = p.gap();
    p.placeTitle(0, y, width);
    y += p.titleHeight() + p.gap();
    p.placeSelectionRow(0, y, width);
    y += p.selectionHeight() + p.gap();
    const QSize goal = p.goalSection();
    const QSize buttons = p.buttonColumn();
    const std::vector<int> lefts = spread(0, width, {goal.width(), buttons.width()});
    p.placeGoalSection(QPoint(lefts[0], y));
    p.placeButtonColumn(QPoint(lefts[1], y));
    y += std::max(goal.height(), buttons.height());
    p.placeBoardSection(QRect(0, y, width, p.boardSection().height()));
}

// Two members spread across the width: the control column, its content centred vertically,
// and the board section, centred vertically too.
void arrangeLandscape(const Dimensions& d, const SectionSizes& sizes, const Placer& p) {
    const int width = px(d.size.width());
    const int height = px(d.size.height());
    const int columnWidth = controlColumnWidth(d);
    const QSize board = p.boardSection();
    const std::vector<int> lefts = spread(0, width, {columnWidth, board.width()});
    // A selection row wider than the column takes the free width beside the board: centred on
    // the column as far as it can be, an ordinary gap from the window's edge and the board.
    const int margin = px(d.space2);
    const int rowWidth = std::clamp(selectionRowWidth(d, sizes.labels, sizes.lists), columnWidth,
                                    std::max(columnWidth, selectionRowRoom(d)));
    const int rowLeft =
        std::max(std::min(lefts[0] + (columnWidth - rowWidth) / 2, lefts[1] - margin - rowWidth),
                 std::min(margin, lefts[0]));
    const QSize goal = p.goalSection();
    const QSize buttons = p.buttonColumn();
    const int rowHeight = std::max(goal.height(), buttons.height());
    const int contentHeight = p.titleHeight() + p.gap() + p.selectionHeight() + p.gap() + rowHeight;
    int y = (height - contentHeight) / 2;
    p.placeTitle(lefts[0], y, columnWidth);
    y += p.titleHeight() + p.gap();
    p.placeSelectionRow(rowLeft, y, rowWidth);
    y += p.selectionHeight() + p.gap();
    const std::vector<int> rowLefts =
        spread(lefts[0], columnWidth, {goal.width(), buttons.width()});
    p.placeGoalSection(QPoint(rowLefts[0], y));
    p.placeButtonColumn(QPoint(rowLefts[1], y));
    p.placeBoardSection(QRect(lefts[1], 0, board.width(), height));
}

// An s × s box at the top centre: title, selection row, then goal over buttons left of the
// board, the two centred vertically on each other.
void arrangeSquare(const Dimensions& d, const Placer& p) {
    const int side = controlColumnWidth(d);
    const int left = (px(d.size.width()) - side) / 2;
    int y = p.gap();
    p.placeTitle(left, y, side);
    y += p.titleHeight() + p.gap();
    p.placeSelectionRow(left, y, side);
    y += p.selectionHeight() + p.gap();
    const QSize goal = p.goalSection();
    const QSize buttons = p.buttonColumn();
    const QSize controls(std::max(goal.width(), buttons.width()),
                         goal.height() + p.gap() + buttons.height());
    const QSize board = p.boardSection();
    const int rowHeight = std::max(controls.height(), board.height());
    const std::vector<int> lefts = spread(left, side, {controls.width(), board.width()});
    const int controlsTop = y + (rowHeight - controls.height()) / 2;
    p.placeGoalSection(QPoint(lefts[0] + (controls.width() - goal.width()) / 2, controlsTop));
    p.placeButtonColumn(QPoint(lefts[0] + (controls.width() - buttons.width()) / 2,
                               controlsTop + goal.height() + p.gap()));
    p.placeBoardSection(QRect(lefts[1], y, board.width(), rowHeight));
}

} // namespace

Arrangement arrange(const Dimensions& dimensions, const SectionSizes& sizes) {
    Arrangement arrangement;
    const Placer placer(dimensions, sizes, arrangement);
    switch (dimensions.orientation) {
    case Orientation::portrait:
        arrangePortrait(dimensions, placer);
        break;
    case Orientation::landscape:
        arrangeLandscape(dimensions, sizes, placer);
        break;
    case Orientation::square:
        arrangeSquare(dimensions, placer);
        break;
    }
    return arrangement;
}

int controlColumnWidth(const Dimensions& dimensions) {
    switch (dimensions.orientation) {
    case Orientation::portrait:
        return px(dimensions.size.width());
    case Orientation::landscape:
        return px(controlColumnPerHeight * dimensions.size.height());
    case Orientation::square:
        break;
    }
    return px(dimensions.shorterSide());
}

int selectionRowRoom(const Dimensions& dimensions) {
    const int columnWidth = controlColumnWidth(dimensions);
    if (dimensions.orientation != Orientation::landscape) {
        return columnWidth;
    }
    const int boardLeft =
        spread(0, px(dimensions.size.width()), {columnWidth, px(dimensions.puzzleSize)})[1];
    return std::max(columnWidth, boardLeft - 2 * px(dimensions.space2));
}

int selectionColumnGap(const Dimensions& dimensions) {
    return px(dimensions.space1);
}

int selectionRowWidth(const Dimensions& dimensions, const std::array<QSize, 3>& labels,
                      const std::array<QSize, 3>& lists) {
    int total = 2 * selectionColumnGap(dimensions);
    for (std::size_t i = 0; i < 3; ++i) {
        total += std::max(labels[i].width(), lists[i].width());
    }
    return total;
}

QSize boardBound(const Dimensions& dimensions, QSize grid) {
    const double side = dimensions.puzzleSize;
    return applySizeRule(QSizeF(0, 0), QSizeF(side, side), grid.width(), grid.height()).toSize();
}

int focusRingWidth(const Dimensions& dimensions) {
    return px(focusRingPerPuzzleSize * dimensions.puzzleSize, 2);
}

double loadMessageTextSize(const Dimensions& dimensions) {
    return loadMessagePerH2 * dimensions.h2;
}

QLinearGradient backdropFade(Orientation orientation, QSize area) {
    // Laying yellow over cyan is linear in the yellow's opacity, so the fade is one opaque
    // gradient from the cyan to the mix at the end: one pass over the pixels instead of a fill
    // and a blend (this is most of the first frame's painting).
    const QColor cyan = theme::paleCyan;
    const QColor yellow = theme::yellow;
    const auto mix = [](int surface, int fade) {
        return static_cast<int>(std::lround((1 - fadeOpacity) * surface + fadeOpacity * fade));
    };
    const QColor strong(mix(cyan.red(), yellow.red()), mix(cyan.green(), yellow.green()),
                        mix(cyan.blue(), yellow.blue()));
    QLinearGradient fade;
    if (orientation == Orientation::landscape) {
        // From the top-left pixel to the bottom-right one.
        const QRect pixels(QPoint(0, 0), area);
        fade = QLinearGradient(pixels.topLeft(), pixels.bottomRight());
        fade.setColorAt(diagonalFadeStart, cyan);
    } else {
        const double middle = area.width() / 2.0;
        fade = QLinearGradient(QPointF(middle, 0), QPointF(middle, area.height()));
        fade.setColorAt(verticalFadeStart, cyan);
    }
    fade.setColorAt(0.0, cyan);
    fade.setColorAt(1.0, strong);
    return fade;
}

} // namespace vardello
