// The title band.
#include "screen/titleband.h"

#include "board/boxscale.h"
#include "board/devicepixels.h"
#include "game/assetbundle.h"
#include "screen/dimensions.h"
#include "screen/pixels.h"
#include "screen/textstyle.h"
#include "screen/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vardello {

namespace {

// The title picture, scaled once to the label's size in device pixels with a box filter and
// copied 1:1 onto whole device pixels, so its letters stay smooth at any scale of the screen.
class TitlePicture : public QLabel {
public:
    TitlePicture(QImage title, QWidget* parent) : QLabel(parent), _source(std::move(title)) {}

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

TitleBand::TitleBand(QWidget* parent) : TitleBand(readTitle(), parent) {}

QImage TitleBand::readTitle() {
    return readPngAsset(*defaultAssetBundle(), QStringLiteral("assets/images/ui/title_v1.png"));
}

TitleBand::TitleBand(QImage title, QWidget* parent)
    : QWidget(parent), _titleSize(title.size()), _picture(new TitlePicture(std::move(title), this)),
      _creditTop(t(tr("Slide the tiles,"), 12, false, this)),
      _creditBottom(t(tr("piece the quilt"), 12, false, this)) {
    _picture->setAccessibleName(QStringLiteral("Vardello")); // the wordmark
    for (QLabel* label : {_picture, _creditTop, _creditBottom}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

int TitleBand::applyDimensions(const Dimensions& dimensions, int width) {
    _elevation = titleElevationPerSide * dimensions.shorterSide();
    _gap = dimensions.space2;
    setTextSize(_creditTop, dimensions.h2);
    setTextSize(_creditBottom, dimensions.h2);
    const int pictureHeight = px(1.2 * dimensions.h1, 1);
    const int pictureWidth =
        _titleSize.isEmpty()
            ? pictureHeight * 4
            : px(double(pictureHeight) * _titleSize.width() / std::max(1, _titleSize.height()));
    _picture->setFixedSize(pictureWidth, pictureHeight);
    // The credit lines are short enough to stand at the ordinary text size beside the picture
    // in every arrangement (the landscape column, 0.72 × the height, is the tightest).
    const int creditsHeight = _creditTop->sizeHint().height() + _creditBottom->sizeHint().height();
    const int height = std::max(pictureHeight, creditsHeight);
    resize(width, height + shadowRoom());
    placeContent();
    return height;
}

void TitleBand::setBandGeometry(const QRect& band) {
    setGeometry(band.adjusted(0, 0, 0, shadowRoom()));
}

// Room below the band for its own shadow, so the shadow is never clipped by the widget.
int TitleBand::shadowRoom() const {
    return static_cast<int>(std::ceil(2 * _elevation));
}

int TitleBand::bandHeight() const {
    return height() - shadowRoom();
}

void TitleBand::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeContent();
}

void TitleBand::placeContent() {
    const int band = bandHeight();
    const QSize top = _creditTop->sizeHint();
    const QSize bottom = _creditBottom->sizeHint();
    const int creditsWidth = std::max(top.width(), bottom.width());
    const int gap = px(_gap);
    const int rowWidth = _picture->width() + gap + creditsWidth;
    int x = (width() - rowWidth) / 2;
    _picture->move(x, (band - _picture->height()) / 2);
    x += _picture->width() + gap;
    const int creditsTop = (band - top.height() - bottom.height()) / 2;
    _creditTop->setGeometry(x, creditsTop, creditsWidth, top.height());
    _creditBottom->setGeometry(x, creditsTop + top.height(), creditsWidth, bottom.height());
}

void TitleBand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF band(0, 0, width(), bandHeight());
    // A soft shadow under the band: a few widening translucent layers, as light falls from above.
    const int layers = std::max(1, shadowRoom());
    for (int i = layers; i >= 1; --i) {
        const double spread = double(i);
        QColor shade(0, 0, 0, px(40.0 / layers));
        painter.fillRect(band.adjusted(-spread / 2, spread / 2, spread / 2, spread), shade);
    }
    painter.fillRect(band, theme::lightYellow);
}

} // namespace vardello
