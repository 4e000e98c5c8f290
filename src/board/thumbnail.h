// The goal thumbnail: the solved picture of the current level and design, drawn small, with piece
// outlines, fixed-tile dots and the blank's home cell left black. Takes no input.
#pragma once

#include "board/devicepixels.h"
#include "images/imagemap.h"
#include "model/grid.h"

#include <QWidget>

#include <memory>

class QPainter;

namespace vardello {

class Thumbnail : public QWidget {
    Q_OBJECT

public:
    // Writes one log line per thumbnail created.
    Thumbnail(std::shared_ptr<const Grid> grid, SharedImageMap images, QWidget* parent = nullptr);

    // Draws the goal from the painter's origin (not centred) at the cell size that fits the size.
    void paintThumbnail(QPainter& painter, QSizeF size) const;

    // Places the goal picture in `box` (in the parent's coordinates). The widget itself reaches
    // past the box by half an outline on every side, so the outer outline is drawn whole.
    void setPictureGeometry(const QRect& box);
    QRect pictureGeometry() const;
    // The tile pictures scaled to the device size of the goal's cells, kept between paints while
    // the cell size and the device pixel ratio stay.
    const ScaledPictures& scaledPictures() const { return _scaledPictures; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const Grid> grid;
    SharedImageMap images;
    int _overhang = 0; // the widget's margin around the picture, for the outer outline
    mutable ScaledPictures _scaledPictures;
};

} // namespace vardello
