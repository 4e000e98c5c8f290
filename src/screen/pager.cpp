// The horizontal pager: page placement, dragging with fling detection, animated page changes.
#include "screen/pager.h"

#include "screen/pixels.h"

#include <QApplication>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vardello {

namespace {

// Ease-in-out: slow start, slow finish, so a page glides off and settles gently.
QEasingCurve easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// Only the pointer's last moments say whether it was still moving when it let go.
constexpr quint64 velocityWindowMs = 100;
// Below this speed (logical pixels per millisecond) a release is a drop, not a fling.
constexpr double flingThreshold = 0.1;

} // namespace

Pager::Pager(QWidget* parent) : QWidget(parent), _animation(new QVariantAnimation(this)) {
    _animation->setDuration(animationMs);
    _animation->setEasingCurve(easeInOut());
    connect(_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { moveTo(value.toDouble()); });
}

void Pager::addPage(QWidget* page) {
    page->setParent(this);
    _pages.push_back(page);
    layoutPages();
    page->show();
}

QWidget* Pager::page(int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return _pages[static_cast<std::size_t>(index)];
}

void Pager::setCurrentPage(double page) {
    _animation->stop();
    moveTo(clamped(page));
}

void Pager::animateToPage(int page) {
    _animation->stop();
    const double target = clamped(page);
    if (target == _position) {
        return;
    }
    _animation->setStartValue(_position);
    _animation->setEndValue(target);
    _animation->start();
}

void Pager::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPages();
}

void Pager::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Catching the pages mid-glide holds them where they are, as a finger would.
    _animation->stop();
    _pressed = true;
    _dragging = false;
    _pressPoint = event->position();
    _pressPosition = _position;
    _samples.clear();
    _samples.push_back({event->timestamp(), event->position().x()});
    event->accept();
}

void Pager::mouseMoveEvent(QMouseEvent* event) {
    if (!_pressed) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const double dx = event->position().x() - _pressPoint.x();
    // A press that barely moves stays a click, so the pages do not twitch under it.
    if (!_dragging && std::abs(dx) >= QApplication::startDragDistance()) {
        _dragging = true;
    }
    _samples.push_back({event->timestamp(), event->position().x()});
    const quint64 newest = _samples.back().timestamp;
    std::erase_if(_samples, [newest](const DragSample& sample) {
        return sample.timestamp + velocityWindowMs < newest;
    });
    if (_dragging && pageWidth() > 0) {
        moveTo(clamped(_pressPosition - dx / pageWidth()));
    }
    event->accept();
}

void Pager::mouseReleaseEvent(QMouseEvent* event) {
    if (!_pressed || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    _pressed = false;
    _samples.push_back({event->timestamp(), event->position().x()});
    double target = _position;
    if (_dragging) {
        // A pointer still moving when released carries on to the next page in its direction;
        // one that came to rest settles on the nearest page.
        const double velocity = releaseVelocity();
        if (velocity < -flingThreshold) {
            target += 0.5;
        } else if (velocity > flingThreshold) {
            target -= 0.5;
        }
    }
    _dragging = false;
    _samples.clear();
    animateToPage(static_cast<int>(std::floor(target + 0.5)));
    event->accept();
}

double Pager::pageWidth() const {
    return viewportFraction * width();
}

double Pager::clamped(double page) const {
    return std::clamp(page, 0.0, std::max(0.0, static_cast<double>(count() - 1)));
}

void Pager::moveTo(double page) {
    _position = page;
    layoutPages();
}

void Pager::layoutPages() {
    const double pw = pageWidth();
    // The current page's left edge, leaving an equal strip on both sides for the neighbours.
    const double origin = (width() - pw) / 2.0 - _position * pw;
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        // Both edges are rounded from the same sums, so neighbours always meet without a gap.
        const int left = px(origin + static_cast<double>(i) * pw);
        const int right = px(origin + static_cast<double>(i + 1) * pw);
        _pages[i]->setGeometry(left, 0, right - left, height());
    }
}

double Pager::releaseVelocity() const {
    if (_samples.empty()) {
        return 0.0;
    }
    const DragSample& last = _samples.back();
    const DragSample* first = &last;
    for (const DragSample& sample : _samples) {
        if (sample.timestamp + velocityWindowMs >= last.timestamp) {
            first = &sample;
            break;
        }
    }
    if (last.timestamp <= first->timestamp) {
        return 0.0;
    }
    return (last.x - first->x) / static_cast<double>(last.timestamp - first->timestamp);
}

} // namespace vardello
