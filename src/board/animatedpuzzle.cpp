// The board that the screen places, and the way arrow keys reach it.
#include "animatedpuzzle.h"

#include "board/renderpuzzle.h"

#include <QVBoxLayout>

#include <utility>

namespace vardello {

// Wraps one RenderPuzzle in a layout and forwards arrow moves, the hint press and both size hints
// to it unchanged, so results and sizes are the board's own.
AnimatedPuzzle::AnimatedPuzzle(std::shared_ptr<Game> game, SharedImageMap images, QWidget* parent)
    : QWidget(parent), _renderPuzzle(new RenderPuzzle(std::move(game), std::move(images), this)) {
    auto* layout = new QVBoxLayout(this);
    // The size hints passed on are the board's alone, so default margins would leave it less room
    // than it asked for.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_renderPuzzle);
}

void AnimatedPuzzle::ShiftDirection(Direction direction) {
    _renderPuzzle->ShiftDirection(direction);
}

void AnimatedPuzzle::ShiftLine(Direction direction) {
    _renderPuzzle->ShiftLine(direction);
}

bool AnimatedPuzzle::pressHint() {
    return _renderPuzzle->pressHint();
}

QSize AnimatedPuzzle::sizeHint() const {
    return _renderPuzzle->sizeHint();
}

QSize AnimatedPuzzle::minimumSizeHint() const {
    return _renderPuzzle->minimumSizeHint();
}

} // namespace vardello
