// The title band.
#include "screen/titleband.h"

#include "board/boxscale.h"
#include "board/devicepixels.h"
#include "screen/dimensions.h"
#include "screen/textstyle.h"
#include "screen/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vardello {

namespace {

// The title picture, scaled once to the label's size in device pixels with a box filter and
// copied 1:1 onto whole device pixels, so its letters stay smooth at any scale of the screen.
class TitlePicture : public QLabel {
public:
    TitlePicture(const QPixmap& title, QWidget* parent)
        : QLabel(parent), _source(title.toImage()) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (_source.isNull()) {
            return;
        }
        QPainter painter(this);
        const QTransform device = painter.deviceTransform();
        if (device.type() > QTransform::TxScale) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(rect()), _source);
            return;
        }
        const QRect target = device.mapRect(QRectF(rect())).toRect();
        if (_scaled.size() != target.size()) {
            _scaled = boxScaled(_source, target.size());
        }
        drawAtDevicePixels(painter, target.topLeft(), _scaled);
    }

private:
    QImage _source;
    QImage _scaled;
};

} // namespace

TitleBand::TitleBand(QWidget* parent)
    : QWidget(parent), _title(QStringLiteral(":/assets/images/ui/title_v1.png")),
      _picture(new TitlePicture(_title, this)),
      _creditTop(t(tr("A sliding quilt puzzle"), 12, false, this)),
      _creditBottom(t(tr("Piece the pattern together"), 12, false, this)) {
    for (QLabel* label : {_picture, _creditTop, _creditBottom}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

int TitleBand::applyDimensions(const Dimensions& dimensions, int width) {
    _elevation = 0.01 * dimensions.shorterSide();
    _gap = dimensions.space2;
    setTextSize(_creditTop, dimensions.h2);
    setTextSize(_creditBottom, dimensions.h2);
    const int pictureHeight = std::max(1, static_cast<int>(std::lround(1.2 * dimensions.h1)));
    const int pictureWidth =
        _title.isNull() ? pictureHeight * 4
                        : static_cast<int>(std::lround(double(pictureHeight) * _title.width() /
                                                       std::max(1, _title.height())));
    _picture->setFixedSize(pictureWidth, pictureHeight);
    // The credits give way in a narrow band: never wider than what the picture leaves.
    const int room = width - pictureWidth - static_cast<int>(std::lround(3 * _gap));
    double creditSize = dimensions.h2;
    while (creditSize > 6 &&
           std::max(_creditTop->sizeHint().width(), _creditBottom->sizeHint().width()) > room) {
        creditSize *= 0.9;
        setTextSize(_creditTop, creditSize);
        setTextSize(_creditBottom, creditSize);
    }
    const int creditsHeight = _creditTop->sizeHint().height() + _creditBottom->sizeHint().height();
    // Room below for the band's own shadow, so it is never clipped by the band's rectangle.
    const int shadowRoom = static_cast<int>(std::ceil(2 * _elevation));
    const int height = std::max(pictureHeight, creditsHeight) + shadowRoom;
    resize(width, height);
    placeContent();
    return height;
}

void TitleBand::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeContent();
}

void TitleBand::placeContent() {
    const int shadowRoom = static_cast<int>(std::ceil(2 * _elevation));
    const int bandHeight = height() - shadowRoom;
    const QSize top = _creditTop->sizeHint();
    const QSize bottom = _creditBottom->sizeHint();
    const int creditsWidth = std::max(top.width(), bottom.width());
    const int gap = static_cast<int>(std::lround(_gap));
    const int rowWidth = _picture->width() + gap + creditsWidth;
    int x = (width() - rowWidth) / 2;
    _picture->move(x, (bandHeight - _picture->height()) / 2);
    x += _picture->width() + gap;
    const int creditsTop = (bandHeight - top.height() - bottom.height()) / 2;
    _creditTop->setGeometry(x, creditsTop, creditsWidth, top.height());
    _creditBottom->setGeometry(x, creditsTop + top.height(), creditsWidth, bottom.height());
}

void TitleBand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int shadowRoom = static_cast<int>(std::ceil(2 * _elevation));
    const QRectF band(0, 0, width(), height() - shadowRoom);
    // A soft shadow under the band: a few widening translucent layers, as light falls from above.
    const int layers = std::max(1, shadowRoom);
    for (int i = layers; i >= 1; --i) {
        const double spread = double(i);
        QColor shade(0, 0, 0, static_cast<int>(std::lround(40.0 / layers)));
        painter.fillRect(band.adjusted(-spread / 2, spread / 2, spread / 2, spread), shade);
    }
    painter.fillRect(band, theme::lightYellow);
}

} // namespace vardello
