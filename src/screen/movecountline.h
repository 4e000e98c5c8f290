// The line above the board: "Moves = 3", or "Solved in 3 moves!" once the picture is whole.
#pragma once

#include "model/grid.h"

#include <QLabel>

#include <memory>

namespace vardello {

// The text for a grid's state.
QString moveCountText(const Grid& grid);

class MoveCountLine : public QLabel {
    Q_OBJECT

public:
    explicit MoveCountLine(QWidget* parent = nullptr);

    // Follows this grid's moves from now on; the same grid again changes nothing.
    void setGrid(std::shared_ptr<Grid> grid);
    // Hidden while pictures load, but it keeps its place.
    void setShown(bool shown);
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<Grid> _grid;
    Notifier::Subscription _subscription;
    bool _shown = false;
};

} // namespace vardello
