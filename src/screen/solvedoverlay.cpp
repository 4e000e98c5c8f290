// The "Solved!" overlay.
#include "screen/solvedoverlay.h"

#include "screen/pixels.h"
#include "screen/textstyle.h"
#include "screen/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vardello {

namespace {

// Three box blurs in a row come close to a Gaussian of the given radius (on the alpha channel;
// the shadow is black).
void blurAlpha(QImage& image, double radius) {
    // The box reaches this many pixels to each side, and at least one. A radius of 7.5 gives 7.5 /
    // 1.7 = 4.41, so 4, and each average spans 2 * 4 + 1 = 9 pixels.
    const int box = px(radius / 1.7, 1);
    const int w = image.width();
    const int h = image.height();
    std::vector<int> alpha(static_cast<std::size_t>(w * h));
    std::vector<int> scratch(alpha.size());
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            alpha[static_cast<std::size_t>(y * w + x)] = qAlpha(line[x]);
        }
    }
    // Averages along rows or columns by keeping a running sum, so the cost per pixel does not grow
    // with the box. Pixels beyond the image count as zero, yet the divisor stays the full box, so
    // the shadow thins out towards the edges.
    auto pass = [&](std::vector<int>& from, std::vector<int>& to, bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto at = [&](int i) -> int& {
                const int x = horizontal ? i : o;
                const int y = horizontal ? o : i;
                return from[static_cast<std::size_t>(y * w + x)];
            };
            int sum = 0;
            for (int i = -box; i <= box; ++i) {
                sum += (i >= 0 && i < inner) ? at(i) : 0;
            }
            for (int i = 0; i < inner; ++i) {
                const int x = horizontal ? i : o;
                const int y = horizontal ? o : i;
                to[static_cast<std::size_t>(y * w + x)] = sum / (2 * box + 1);
                // Slides the box on to pixel i + 1: with a box of 4 at i = 10, pixel 6 leaves and
                // pixel 15 enters.
                const int leaving = i - box;
                const int entering = i + box + 1;
                sum -= (leaving >= 0) ? at(leaving) : 0;
                sum += (entering < inner) ? at(entering) : 0;
            }
        }
    };
    // Each round ends back in alpha, which the write-back below reads. A pass fills its whole
    // target, so scratch needs no clearing.
    for (int round = 0; round < 3; ++round) {
        pass(alpha, scratch, true);
        pass(scratch, alpha, false);
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            line[x] = qPremultiply(qRgba(0, 0, 0, alpha[static_cast<std::size_t>(y * w + x)]));
        }
    }
}

} // namespace

SolvedOverlay::SolvedOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    _fade.setDuration(100);
    _fade.setEasingCurve(QEasingCurve::Linear);
    // A fade step changes only the opacity, so the rendered text is reused and not blurred again
    // for each frame.
    connect(&_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _opacity = value.toDouble();
        update();
    });
}

void SolvedOverlay::setSizes(double fontSize, double puzzleSize) {
    if (fontSize == _fontSize && puzzleSize == _puzzleSize && !_rendered.isNull()) {
        return;
    }
    _fontSize = fontSize;
    _puzzleSize = puzzleSize;
    _rendered = QImage();
    update();
}

void SolvedOverlay::setTargetOpacity(double target) {
    // Compared with the target, not the current opacity, so repeating a call during a fade does
    // not restart it.
    if (target == _target) {
        return;
    }
    _target = target;
    _fade.stop();
    // Starting from the opacity reached so far avoids a jump when a fade turns round midway.
    _fade.setStartValue(_opacity);
    _fade.setEndValue(target);
    _fade.start();
}

void SolvedOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _rendered = QImage();
}

void SolvedOverlay::renderText() {
    const QFont font = textFont(this->font(), _fontSize);
    QPainterPath path;
    // The text starts at the origin because its bounds must be known before it can be centred.
    path.addText(0, 0, font, QStringLiteral("Solved!"));
    // At a puzzle size of 500 the pen is 10 wide, half of it outside the letters; the fill later
    // covers the inner half.
    const double outline = 0.02 * _puzzleSize;
    const double offset = 0.015 * _puzzleSize;
    const double blur = 0.015 * _puzzleSize;
    const QRectF bounds = path.boundingRect();
    // The text centred on the widget, which is centred on the board.
    const QPointF shift(width() / 2.0 - bounds.center().x(), height() / 2.0 - bounds.center().y());
    path.translate(shift);

    _rendered = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    _rendered.fill(Qt::transparent);
    QImage shadow(size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        // This painter's block closes before the blur, so drawing has ended when blurAlpha
        // rewrites the pixels.
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(offset, offset);
        painter.setPen(QPen(Qt::black, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::black);
        painter.drawPath(path);
    }
    blurAlpha(shadow, blur);
    QPainter painter(&_rendered);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, 0, shadow);
    // Outline underneath, fill on top.
    painter.setPen(QPen(Qt::black, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::lightCyan);
    painter.drawPath(path);
}

void SolvedOverlay::paintEvent(QPaintEvent*) {
    if (_opacity <= 0 || width() <= 0 || height() <= 0) {
        return;
    }
    // Rendering waits until a visible paint needs it, so several size changes in a row cost one
    // rendering.
    if (_rendered.isNull() || _rendered.size() != size()) {
        renderText();
    }
    QPainter painter(this);
    // Applied to the finished image, so shadow, outline and fill fade as one and the outline never
    // shows through the fill.
    painter.setOpacity(_opacity);
    painter.drawImage(0, 0, _rendered);
}

} // namespace vardello
