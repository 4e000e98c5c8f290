// The board that the screen places: one RenderPuzzle filling it. The screen's board area handles
// the arrow keys and passes them on through ShiftDirection.
#pragma once

#include "images/imagemap.h"
#include "model/game.h"

#include <QWidget>

#include <memory>

namespace vardello {

class RenderPuzzle;

class AnimatedPuzzle : public QWidget {
    Q_OBJECT

public:
    AnimatedPuzzle(std::shared_ptr<Game> game, SharedImageMap images, QWidget* parent = nullptr);

    RenderPuzzle* renderPuzzle() const { return _renderPuzzle; }
    void ShiftDirection(Direction direction);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    RenderPuzzle* _renderPuzzle; // a child, owned through Qt's parent
};

} // namespace vardello
