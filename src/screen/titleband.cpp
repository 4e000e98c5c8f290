// The title band.
#include "screen/titleband.h"

#include "board/boxscale.h"
#include "board/devicepixels.h"
#include "game/assetbundle.h"
#include "images/poolhandover.h"
#include "screen/dimensions.h"
#include "screen/pixels.h"
#include "screen/textstyle.h"
#include "screen/theme.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace vardello {

namespace {

const QString titleAsset = QStringLiteral("assets/images/ui/title_v1.png");

// The title picture's own size, read from its header alone.
QSize titleSize() {
    AssetRead asset = defaultAssetBundle()->read(titleAsset);
    QBuffer buffer(&asset.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.size().isValid() ? reader.size() : QSize();
}

// The title at one device size: decoded and scaled on a pool thread, waited for by the paint
// that needs it (by then it is long done: the decoding runs while the screen sets up its fonts
// and lays itself out). Only the scaled picture is kept, not the decoded original.
class ScaledTitle {
public:
    explicit ScaledTitle(QSize size) : _size(size) {}
    QSize size() const { return _size; }

    void make() {
        QImage picture;
        const QImage source = readPngAsset(*defaultAssetBundle(), titleAsset);
        if (!source.isNull()) {
            picture = boxScaled(source, _size);
        }
        const std::lock_guard lock(_mutex);
        _picture = std::move(picture);
        _made = true;
        _madeChanged.notify_all();
    }
    const QImage& picture() {
        std::unique_lock lock(_mutex);
        _madeChanged.wait(lock, [this] { return _made; });
        return _picture;
    }

private:
    const QSize _size;
    std::mutex _mutex;
    std::condition_variable _madeChanged;
    bool _made = false;
    QImage _picture;
};

// The title picture, scaled to the label's size in device pixels with a box filter and copied
// 1:1 onto whole device pixels, so its letters stay smooth at any scale of the screen.
class TitlePicture : public QLabel {
public:
    explicit TitlePicture(QWidget* parent) : QLabel(parent) {}

    // Starts scaling the title for where the label now stands, unless that is under way.
    void prepare() {
        const QSize size = deviceRect(mapTo(window(), QPoint(0, 0)), devicePixelRatioF()).size();
        if (_scaled && _scaled->size() == size) {
            return;
        }
        _scaled = std::make_shared<ScaledTitle>(size);
        std::function<void()> task = [scaled = _scaled] {
            takeOverFromPool(QThreadPool::globalInstance());
            scaled->make();
        };
        handOverToPool(QThreadPool::globalInstance());
        QThreadPool::globalInstance()->start(std::move(task));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QTransform device = painter.deviceTransform();
        if (device.type() > QTransform::TxScale) {
            const QImage source = readPngAsset(*defaultAssetBundle(), titleAsset);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(rect()), source);
            return;
        }
        const QRect target = device.mapRect(QRectF(rect())).toRect();
        if (!_scaled || _scaled->size() != target.size()) {
            // Placed where no layout said (a grab into another device, say): scaled here.
            _scaled = std::make_shared<ScaledTitle>(target.size());
            _scaled->make();
        }
        if (!_scaled->picture().isNull()) {
            drawAtDevicePixels(painter, target.topLeft(), _scaled->picture());
        }
    }

private:
    // The label's rectangle on the device, as a painter scaled by the ratio would map it.
    QRect deviceRect(QPoint topLeft, qreal ratio) const {
        return QTransform::fromScale(ratio, ratio)
            .mapRect(QRectF(topLeft, QSizeF(size())))
            .toRect();
    }

    std::shared_ptr<ScaledTitle> _scaled;
};

} // namespace

TitleBand::TitleBand(QWidget* parent)
    : QWidget(parent), _titleSize(titleSize()), _picture(new TitlePicture(this)),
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
    placeContent();
    // Where the title stands once the screen is shown: its picture can be made meanwhile.
    if (isVisibleTo(window())) {
        static_cast<TitlePicture*>(_picture)->prepare();
    }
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
