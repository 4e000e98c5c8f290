// The spinning progress indicator.
#include "screen/spinner.h"

#include "screen/theme.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace vardello {

Spinner::Spinner(double strokeWidth, QWidget* parent) : QWidget(parent), _strokeWidth(strokeWidth) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _timer.setInterval(16);
    connect(&_timer, &QTimer::timeout, this, qOverload<>(&Spinner::update));
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _shown.start();
    _timer.start();
}

void Spinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _timer.stop();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The indicator is 36 px across, centred in whatever room it has.
    const double side = std::min({36.0, double(width()), double(height())}) - _strokeWidth;
    if (side <= 0) {
        return;
    }
    const QRectF circle(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side);
    // The arc turns once every 1.33 s and breathes between a short and a long sweep.
    const double t = static_cast<double>(_shown.elapsed()) / 1333.0;
    const double start = std::fmod(t * 360.0, 360.0);
    const double sweep = 60.0 + 210.0 * (0.5 + 0.5 * std::sin(t * 2.0 * M_PI / 1.5));
    QPen pen(theme::primaryBlue, _strokeWidth, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.drawArc(circle, static_cast<int>(-start * 16), static_cast<int>(-sweep * 16));
}

} // namespace vardello
