// The goal thumbnail.
#include "thumbnail.h"

#include "board/boardgeometry.h"
#include "model/debuglog.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <utility>
#include <vector>

namespace vardello {

Thumbnail::Thumbnail(std::shared_ptr<const Grid> grid_, SharedImageMap images_, QWidget* parent)
    : QWidget(parent), grid(std::move(grid_)), images(std::move(images_)) {
    debugLog("createRenderObject(.) invoked @ " + nowTimestamp() + "\n");
    // Presses go to whatever lies below: the goal is only to look at.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize Thumbnail::sizeHint() const {
    const int side = static_cast<int>(intrinsicBoardSide);
    return {side, side};
}

QSize Thumbnail::minimumSizeHint() const {
    return {0, 0};
}

void Thumbnail::setPictureGeometry(const QRect& box) {
    const double d = cellSizeFor(QSizeF(box.size()), grid->colCt(), grid->rowCt());
    // Half of the 0.075 × d outline lies outside the picture.
    _overhang = static_cast<int>(std::ceil(0.0375 * d));
    setGeometry(box.adjusted(-_overhang, -_overhang, _overhang, _overhang));
    update();
}

QRect Thumbnail::pictureGeometry() const {
    return geometry().adjusted(_overhang, _overhang, -_overhang, -_overhang);
}

void Thumbnail::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.translate(_overhang, _overhang);
    paintThumbnail(painter, QSizeF(size()) - QSizeF(2 * _overhang, 2 * _overhang));
}

void Thumbnail::paintThumbnail(QPainter& painter, QSizeF size) const {
    const int colCt = grid->colCt();
    const int rowCt = grid->rowCt();
    const TileKeyMatrix keys = grid->solutionTileKeyMatrix();
    const double d = cellSizeFor(size, colCt, rowCt);
    const Point blank = grid->blankCell();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRectF(0, 0, d * colCt, d * rowCt), Qt::black);

    // The blank's home cell stays black: the goal shows the picture without its final tile. The
    // cells land on whole device pixels; their pictures were scaled to them once and are copied.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const DeviceCells cells(painter, d);
    _scaledPictures.useScale(d, cells.ratioX(), cells.ratioY());
    if (cells.aligned()) {
        std::vector<ScaledPictures::Wanted> wanted;
        for (int row = 0; row < rowCt; ++row) {
            for (int column = 0; column < colCt; ++column) {
                if (Point{column, row} != blank) {
                    const TileKey key =
                        keys[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
                    wanted.push_back({&images->at(key), cells.block(column, row, 1, 1).size()});
                }
            }
        }
        _scaledPictures.prepare(wanted);
    }
    for (int row = 0; row < rowCt; ++row) {
        for (int column = 0; column < colCt; ++column) {
            if (Point{column, row} == blank) {
                continue;
            }
            const TileKey key =
                keys[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            drawCellPicture(painter, cells, _scaledPictures, images->at(key),
                            cells.block(column, row, 1, 1));
        }
    }

    // Plain outlines, one per piece, so a merged tile reads as one; the stroke straddles the
    // edge, half of it outside the picture at the border. Drawn as single strokes: cut into strips
    // of device rows (as the board's arrows are) they measured a third slower on the goal.
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen outline(Qt::black, 0.075 * d);
    outline.setJoinStyle(Qt::MiterJoin);
    for (const auto& piece : grid->pieces()) {
        QPainterPath rect;
        rect.addRect(pieceRect(piece->topLeft(), piece->width(), piece->height(), d));
        painter.strokePath(rect, outline);
        if (!piece->isMovable()) {
            QPainterPath dot;
            dot.addEllipse(QPointF(d * (piece->X() + 0.5), d * (piece->Y() + 0.5)), 0.25 * d,
                           0.25 * d);
            painter.fillPath(dot, Qt::black);
        }
    }
    painter.restore();
}

} // namespace vardello
