// The playable board: draws the working grid with bevels, move arrows, fixed-tile markers and the
// final tile of a solved board; turns presses and arrow keys into move requests to the game and
// animates every move the game makes, whoever asked for it.
#pragma once

#include "board/animationdriver.h"
#include "board/devicepixels.h"
#include "images/imagemap.h"
#include "model/game.h"
#include "model/grid.h"

#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace vardello {

class RenderPuzzle : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds moveDuration{100};
    static constexpr std::chrono::milliseconds finalPieceDuration{800};
    static constexpr std::chrono::milliseconds hintArrivalDuration{250};

    // The board shows this game's grid for its whole life; another grid needs another board.
    RenderPuzzle(std::shared_ptr<Game> game, SharedImageMap images, QWidget* parent = nullptr);
    ~RenderPuzzle() override;

    // Asks the game to slide the piece that can move one cell in the direction into the blank;
    // the left arrow key passes Direction::Left.
    void ShiftDirection(Direction direction);
    // Asks the game for the line move toward the blank in the direction that a press on the
    // farthest piece that way would make (Shift with an arrow key).
    void ShiftLine(Direction direction);

    // Shows which piece to press (the one covering the cell) and which way its line will go,
    // until the next move; it arrives over hintArrivalDuration and then stays still.
    void showHint(Point cell, Direction direction);
    void clearHint();
    // Makes the press the hint shows, as a press on its piece would; false when none shows.
    bool pressHint();
    bool isShowingHint() const { return _hintCell.has_value(); }
    std::optional<Point> hintCell() const { return _hintCell; }
    Direction hintDirection() const { return _hintDirection; }
    AnimationDriver& hintDriver() { return _hintAnimation; }

    // Draws the board centred in a box of the given size with its top-left corner at the
    // painter's origin; the bands beside the board stay untouched.
    void paintBoard(QPainter& painter, QSizeF size) const;

    // Draws the bevel of a rectangle; size is the cell size that sets the bevel's width.
    static void drawPieceBorder(QPainter& painter, QRectF rect, double size);

    const Grid& shownGrid() const { return *grid; }
    Game& game() const { return *_game; }
    // The move progress t (0 to 1, eased) and the final tile's scale v (0 to 1, eased).
    double moveProgress() const { return _animationController.easedValue(); }
    double finalTileScale() const { return _finalPieceAnimationController.easedValue(); }
    AnimationDriver& moveDriver() { return _animationController; }
    AnimationDriver& finalPieceDriver() { return _finalPieceAnimationController; }
    // The pieces and direction of the latest move; they keep their values until the next one.
    const std::vector<Piece*>& lastMovedPieces() const { return movingPieces; }
    Direction lastMoveDirection() const { return movingDirection; }

    // The tile pictures scaled to the device size of the cells, kept between paints while the
    // cell size and the device pixel ratio stay.
    const ScaledPictures& scaledPictures() const { return _scaledPictures; }
    // Likewise the bevels, one per piece size.
    const ScaledBevels& scaledBevels() const { return _scaledBevels; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void tapDown(QPointF position);
    void startMove(std::vector<Piece*> pieces, Direction direction);
    void solvedChangedHandler();
    // How far a gliding piece stands from its cell, in device pixels; none for a resting one.
    QPoint glide(const Piece& piece, const DeviceCells& cells) const;
    void fillBackground(QPainter& painter, const DeviceCells& cells) const;
    // Scales the pictures of every cell that this paint needs and the cache lacks, all at once.
    void prepareCells(const DeviceCells& cells) const;
    void paintPiece(QPainter& painter, const Piece& piece, const DeviceCells& cells) const;
    void paintFinalTile(QPainter& painter, const DeviceCells& cells) const;
    void paintHint(QPainter& painter, const DeviceCells& cells) const;
    bool isHinted(const Piece& piece) const;
    const TilePicture& imageFor(TileKey tileKey) const;

    std::shared_ptr<Game> _game;
    std::shared_ptr<Grid> grid;
    SharedImageMap images;
    AnimationDriver _animationController;
    AnimationDriver _finalPieceAnimationController;
    AnimationDriver _hintAnimation;
    std::optional<Point> _hintCell;
    Direction _hintDirection = Direction::None;
    Notifier::Subscription subscription;
    Game::MoveSubscription _moveSubscription;
    std::vector<Piece*> movingPieces;
    Direction movingDirection = Direction::None;
    mutable ScaledPictures _scaledPictures;
    mutable ScaledBevels _scaledBevels{&RenderPuzzle::drawPieceBorder};
};

} // namespace vardello
