// The playable board: painting, presses, arrow-key shifts and the two animations.
#include "renderpuzzle.h"

#include "board/boardgeometry.h"
#include "board/easing.h"
#include "board/stripfill.h"
#include "model/debuglog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace vardello {

namespace {

const QColor boardBackground = QColor::fromRgba(0xFF000000);
const QColor slideArrowFill = QColor::fromRgba(0xFF000000);
const QColor lineArrowFill = QColor::fromRgba(0xFF4CAF50);
const QColor arrowOutline = QColor::fromRgba(0xFFFFFFFF);
const QColor fixedMarkerFill(0, 0, 0, 64);
const QColor fixedMarkerOutline = QColor::fromRgba(0xFF000000);
const QColor hintFill = QColor::fromRgba(0xFFFFFFFF);
const QColor hintEdge = QColor::fromRgba(0xE0202020);
const QColor hintArrowFill = QColor::fromRgba(0xFF2196F3); // the theme's blue

// Bevel sides, light at the top and left and dark at the bottom and right, so pieces look raised.
const std::array<QColor, 4> bevelColours = {
    QColor(0, 0, 0, 89),  // top, opacity 0.35
    QColor(0, 0, 0, 38),  // left, opacity 0.15
    QColor(0, 0, 0, 217), // bottom, opacity 0.85
    QColor(0, 0, 0, 166), // right, opacity 0.65
};

// The arrow points the way the piece would go: the slide if it can slide by itself, else the
// line move a press on it would make.
Direction arrowDirection(Direction slide, Direction line) {
    for (Direction d : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
        if (slide == d || line == d) {
            return d;
        }
    }
    return Direction::None;
}

QPainterPath closedPath(const QPolygonF& polygon) {
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

std::string formatNumber(double value) {
    return QString::number(value, 'f', 1).toStdString();
}

} // namespace

RenderPuzzle::RenderPuzzle(std::shared_ptr<Game> game, SharedImageMap images_, QWidget* parent)
    : QWidget(parent), _game(std::move(game)), grid(_game->grid()), images(std::move(images_)),
      _animationController(moveDuration, easeOutCircCurve()),
      _finalPieceAnimationController(finalPieceDuration, bounceOutCurve()),
      _hintAnimation(hintArrivalDuration, QEasingCurve(QEasingCurve::OutCubic)) {
    connect(&_animationController, &AnimationDriver::valueChanged, this,
            qOverload<>(&QWidget::update));
    subscription = grid->solvedChangeStream().listen([this] { solvedChangedHandler(); });
    // Clicks, keys, undo and redo alike: the game moves, the board animates what it is told.
    _moveSubscription = _game->listen([this](const Game::Move& move) {
        clearHint(); // a hint speaks of the position before the move
        startMove(move.pieces, move.direction);
    });
    connect(&_hintAnimation, &AnimationDriver::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&_finalPieceAnimationController, &AnimationDriver::valueChanged, this,
            qOverload<>(&QWidget::update));
    if (grid->isSolved()) {
        // An unscrambled board shows its final tile from the first frame, without a bounce.
        _finalPieceAnimationController.reset();
        _finalPieceAnimationController.forwardFrom(1.0);
    }
}

RenderPuzzle::~RenderPuzzle() {
    subscription.cancel();
    _moveSubscription.cancel();
    _animationController.disconnect(this);
    _finalPieceAnimationController.disconnect(this);
    _hintAnimation.disconnect(this);
    _animationController.stop();
    _finalPieceAnimationController.stop();
    _hintAnimation.stop();
}

void RenderPuzzle::showHint(Point cell, Direction direction) {
    _hintCell = cell;
    _hintDirection = direction;
    _hintAnimation.reset();
    _hintAnimation.forward();
}

void RenderPuzzle::clearHint() {
    if (!_hintCell) {
        return;
    }
    _hintCell.reset();
    _hintAnimation.reset();
    update();
}

bool RenderPuzzle::pressHint() {
    if (!_hintCell) {
        return false;
    }
    // The hint goes with the move it asked for, when the game tells the board about it.
    _game->pressCell(*_hintCell);
    return true;
}

void RenderPuzzle::ShiftDirection(Direction direction) {
    _game->shift(direction);
}

void RenderPuzzle::ShiftLine(Direction direction) {
    _game->shiftLine(direction);
}

void RenderPuzzle::startMove(std::vector<Piece*> pieces, Direction direction) {
    movingDirection = direction;
    movingPieces = std::move(pieces);
    // A new move restarts the driver, so pieces of a move still gliding land in their cells.
    _animationController.reset();
    _animationController.forward();
}

void RenderPuzzle::solvedChangedHandler() {
    // Runs once per piece moved, after the whole move: a line move that solves the grid restarts
    // the bounce several times in one turn, and it runs once from 0.
    _finalPieceAnimationController.reset();
    if (grid->isSolved()) {
        _finalPieceAnimationController.forward();
    } else {
        _finalPieceAnimationController.stop();
    }
    update();
}

void RenderPuzzle::mousePressEvent(QMouseEvent* event) {
    // Touch and pen contacts reach a widget as synthesized left presses.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    tapDown(event->position());
}

void RenderPuzzle::tapDown(QPointF position) {
    std::string tap = "tap down at (";
    tap += formatNumber(position.x());
    tap += ", ";
    tap += formatNumber(position.y());
    tap += "), primary button\n";
    debugLog(tap);
    const std::optional<Point> cell = cellAt(position, size(), grid->colCt(), grid->rowCt());
    if (!cell) {
        return; // a band beside the board: nothing to move, nothing to redraw
    }
    std::string named = "(";
    named += std::to_string(cell->x);
    named += ", ";
    named += std::to_string(cell->y);
    named += ")\n";
    debugLog(named);
    _game->pressCell(*cell);
    update();
}

QSize RenderPuzzle::sizeHint() const {
    const int side = static_cast<int>(intrinsicBoardSide);
    return {side, side};
}

QSize RenderPuzzle::minimumSizeHint() const {
    return {0, 0};
}

void RenderPuzzle::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    paintBoard(painter, size());
}

const TilePicture& RenderPuzzle::imageFor(TileKey tileKey) const {
    // The loader provides every key of the grid; a missing one is a programming error.
    return images->at(tileKey);
}

void RenderPuzzle::paintBoard(QPainter& painter, QSizeF size) const {
    const int colCt = grid->colCt();
    const int rowCt = grid->rowCt();
    const double c = cellSizeFor(size, colCt, rowCt);
    painter.save();
    painter.translate(boardOrigin(size, colCt, rowCt));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Cells land on whole device pixels; the pictures were scaled to them once and are copied.
    const DeviceCells cells(painter, c);
    _scaledPictures.useScale(c, cells.ratioX(), cells.ratioY());
    _scaledBevels.useScale(c, cells.ratioX(), cells.ratioY());
    fillBackground(painter, cells);
    if (cells.aligned()) {
        prepareCells(cells);
    }
    for (const auto& piece : grid->pieces()) {
        paintPiece(painter, *piece, cells);
    }
    if (grid->isSolved()) {
        paintFinalTile(painter, cells);
    } else if (_hintCell) {
        paintHint(painter, cells);
    }
    painter.restore();
}

void RenderPuzzle::prepareCells(const DeviceCells& cells) const {
    std::vector<ScaledPictures::Wanted> wanted;
    for (const auto& piece : grid->pieces()) {
        const Point at = piece->topLeft();
        const bool across = piece->width() >= 2;
        const std::vector<TileKey>& keys = piece->tileKeys();
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const int step = static_cast<int>(k);
            const QRect cell = across ? cells.block(at.x + step, at.y, 1, 1)
                                      : cells.block(at.x, at.y + step, 1, 1);
            wanted.push_back({&imageFor(keys[k]), cell.size()});
        }
    }
    if (grid->isSolved()) {
        const Point blank = grid->blankCell();
        wanted.push_back(
            {&imageFor(grid->blankTileKey()), cells.block(blank.x, blank.y, 1, 1).size()});
    }
    _scaledPictures.prepare(wanted);
}

QPoint RenderPuzzle::glide(const Piece& piece, const DeviceCells& cells) const {
    const bool moving =
        std::find(movingPieces.begin(), movingPieces.end(), &piece) != movingPieces.end();
    if (!moving || _animationController.status() == AnimationDriver::Status::Finished) {
        return {0, 0};
    }
    // At t = 0 the piece stands one cell back, where it was before the move. The glide goes by
    // whole device pixels so the pictures stay copies.
    const double back = (moveProgress() - 1.0) * cells.cellSize();
    return cells.displacement(QPointF(movingDirection.dx * back, movingDirection.dy * back));
}

void RenderPuzzle::fillBackground(QPainter& painter, const DeviceCells& cells) const {
    const int colCt = grid->colCt();
    const int rowCt = grid->rowCt();
    const QRectF extent(0, 0, cells.cellSize() * colCt, cells.cellSize() * rowCt);
    if (!cells.aligned()) {
        painter.fillRect(extent, boardBackground);
        return;
    }
    // The black shows through the blank cell, behind gliding pieces and under pictures with
    // transparency. A resting piece of opaque pictures covers its cells to the device pixel, so
    // nothing needs filling under it.
    const QRect board = cells.block(0, 0, colCt, rowCt);
    QRegion black(board);
    for (const auto& piece : grid->pieces()) {
        const std::vector<TileKey>& keys = piece->tileKeys();
        const bool opaque = std::none_of(keys.begin(), keys.end(), [this](TileKey key) {
            return imageFor(key).hasAlphaChannel();
        });
        if (opaque && glide(*piece, cells).isNull()) {
            const Point at = piece->topLeft();
            black -= cells.block(at.x, at.y, piece->width(), piece->height());
        }
    }
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted() * world);
    for (const QRect& rect : black) {
        painter.fillRect(rect, boardBackground);
    }
    painter.setWorldTransform(world);
    // Where the board's edge falls inside a device pixel, that pixel is partly black, as a fill
    // of the whole board would leave it.
    const QRectF inner = cells.toPainter(board);
    const QRectF rims[] = {
        QRectF(QPointF(extent.left(), extent.top()), QPointF(extent.right(), inner.top())),
        QRectF(QPointF(extent.left(), inner.bottom()), QPointF(extent.right(), extent.bottom())),
        QRectF(QPointF(extent.left(), inner.top()), QPointF(inner.left(), inner.bottom())),
        QRectF(QPointF(inner.right(), inner.top()), QPointF(extent.right(), inner.bottom())),
    };
    for (const QRectF& rim : rims) {
        if (rim.width() > 0 && rim.height() > 0) {
            painter.fillRect(rim, boardBackground);
        }
    }
}

void RenderPuzzle::paintPiece(QPainter& painter, const Piece& piece,
                              const DeviceCells& cells) const {
    const double c = cells.cellSize();
    const Point topLeft = piece.topLeft();
    const QRect home = cells.block(topLeft.x, topLeft.y, piece.width(), piece.height());
    const QPoint shift = glide(piece, cells);
    painter.save();
    painter.translate(cells.toPainter(shift));

    // A merged tile runs its pictures left to right or top to bottom. Pictures are drawn without
    // anti-aliasing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const bool across = piece.width() >= 2;
    const std::vector<TileKey>& keys = piece.tileKeys();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const int step = static_cast<int>(k);
        const QRect cell = across ? cells.block(topLeft.x + step, topLeft.y, 1, 1)
                                  : cells.block(topLeft.x, topLeft.y + step, 1, 1);
        drawCellPicture(painter, cells, _scaledPictures, imageFor(keys[k]), cell.translated(shift));
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    _scaledBevels.draw(painter, cells, home.translated(shift));

    // The hinted piece's own marker gives way to the hint's larger arrow at the same edge.
    if (!grid->isSolved() && !isHinted(piece)) {
        const Direction slide = grid->DirectionPieceCanMove(piece);
        const Direction line = grid->DirectionPieceCanCascade(piece);
        const QPolygonF arrow =
            arrowTriangle(arrowDirection(slide, line), piece.width(), piece.height());
        if (!arrow.isEmpty()) {
            // Black: slides by itself; green: moves only as part of a line move.
            painter.save();
            painter.scale(c, c);
            painter.translate(topLeft.x + 0.5, topLeft.y + 0.5);
            const QPainterPath triangle = closedPath(arrow);
            fillInStrips(painter, triangle, slide == line ? slideArrowFill : lineArrowFill);
            QPen outline(arrowOutline, 0.015);
            outline.setJoinStyle(Qt::MiterJoin);
            strokeInStrips(painter, triangle, outline);
            painter.restore();
        }
    }

    if (!piece.isMovable()) {
        painter.save();
        painter.scale(c, c);
        painter.translate(topLeft.x, topLeft.y);
        QPainterPath circle;
        circle.addEllipse(QRectF(0.375, 0.375, 0.25, 0.25));
        fillInStrips(painter, circle, fixedMarkerFill);
        strokeInStrips(painter, circle, QPen(fixedMarkerOutline, 0.03));
        painter.restore();
    }
    painter.restore();
}

void RenderPuzzle::paintFinalTile(QPainter& painter, const DeviceCells& cells) const {
    const double v = finalTileScale();
    const double side = cells.cellSize() * v;
    if (!(side > 0.0)) {
        return;
    }
    const Point blank = grid->blankCell();
    const QRect cell = cells.block(blank.x, blank.y, 1, 1);
    const QRectF cellRect = cells.toPainter(cell);
    const TilePicture& image = imageFor(grid->blankTileKey());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (v == 1.0) {
        drawCellPicture(painter, cells, _scaledPictures, image, cell);
        painter.setRenderHint(QPainter::Antialiasing, true);
        _scaledBevels.draw(painter, cells, cell);
        painter.restore();
        return;
    }
    // While it bounces, the tile grows out of the centre of the blank cell, shrunk smoothly from
    // the cell's own picture.
    const QRectF destination(cellRect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const QImage picture =
        cells.aligned() ? _scaledPictures.picture(image, cell.size()) : image.image();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(destination, picture, QRectF(picture.rect()));
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawPieceBorder(painter, destination, side);
    painter.restore();
}

bool RenderPuzzle::isHinted(const Piece& piece) const {
    return _hintCell && _hintDirection != Direction::None &&
           grid->pieceAt(_hintCell->x, _hintCell->y) == &piece;
}

void RenderPuzzle::paintHint(QPainter& painter, const DeviceCells& cells) const {
    const Piece* piece = grid->pieceAt(_hintCell->x, _hintCell->y);
    if (piece == nullptr || _hintDirection == Direction::None) {
        return;
    }
    // A white ring along the piece's edge and a blue arrow across the edge it will leave by,
    // half on the piece and half on the cell it goes into, both edged in white and dark grey so
    // they stand out on light and dark pictures alike. The middle of the piece, where its
    // picture has its numeral or its motif, stays clear. The hint arrives by closing in on the
    // piece and then stays still.
    const double e = _hintAnimation.easedValue();
    const double c = cells.cellSize();
    const Point at = piece->topLeft();
    const QRectF rect = cells.toPainter(
        cells.block(at.x, at.y, piece->width(), piece->height()).translated(glide(*piece, cells)));
    const double inset = 0.045 * c - (1.0 - e) * 0.2 * c;
    const QRectF ring = rect.adjusted(inset, inset, -inset, -inset);

    // The arrow stands on the middle of the leading edge of the cell that faces the move, as
    // the piece's own marker does.
    const QPointF along(_hintDirection.dx, _hintDirection.dy);
    const QPointF across(-along.y(), along.x());
    const QPointF faceCell(rect.left() + c * (_hintDirection.dx > 0 ? piece->width() - 0.5 : 0.5),
                           rect.top() + c * (_hintDirection.dy > 0 ? piece->height() - 0.5 : 0.5));
    const QPointF edge = faceCell + along * (0.5 * c) - along * ((1.0 - e) * 0.15 * c);
    const QPointF tip = edge + along * (0.2 * c);
    const QPointF neck = edge - along * (0.1 * c);
    const QPointF tail = edge - along * (0.16 * c);
    const double head = 0.22 * c;
    const double shaft = 0.08 * c;
    QPolygonF arrow;
    arrow << tail + across * shaft << neck + across * shaft << neck + across * head << tip
          << neck - across * head << neck - across * shaft << tail - across * shaft;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setOpacity(e);
    QPainterPath ringPath;
    ringPath.addRoundedRect(ring, 0.1 * c, 0.1 * c);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(hintEdge, 0.075 * c, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(ringPath);
    painter.setPen(QPen(hintFill, 0.04 * c, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(ringPath);
    const QPainterPath arrowPath = closedPath(arrow);
    painter.setPen(QPen(hintEdge, 0.085 * c, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(arrowPath);
    painter.setPen(QPen(hintFill, 0.04 * c, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(hintArrowFill);
    painter.drawPath(arrowPath);
    painter.restore();
}

void RenderPuzzle::drawPieceBorder(QPainter& painter, QRectF rect, double size) {
    const std::array<QPolygonF, 4> sides = bevelSides(rect, size);
    for (std::size_t i = 0; i < sides.size(); ++i) {
        fillInStrips(painter, closedPath(sides[i]), bevelColours[i]);
    }
}

} // namespace vardello
