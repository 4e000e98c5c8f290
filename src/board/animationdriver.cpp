// The animation driver: a QVariantAnimation for the frame clock, a value and a status of its own.
#include "animationdriver.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vardello {

AnimationDriver::AnimationDriver(std::chrono::milliseconds duration, QEasingCurve curve,
                                 QObject* parent)
    : QObject(parent), _duration(duration), _curve(std::move(curve)) {
    connect(&_clock, &QVariantAnimation::valueChanged, this, &AnimationDriver::onClockValue);
}

AnimationDriver::~AnimationDriver() {
    // The clock must not report to a half-destroyed driver.
    _clock.disconnect(this);
    _clock.stop();
}

double AnimationDriver::easedValue() const {
    if (_value <= 0.0 || _value >= 1.0) {
        return _value;
    }
    return _curve.valueForProgress(_value);
}

void AnimationDriver::reset() {
    _clock.stop();
    _value = 0.0;
    _status = Status::AtRest;
    emit valueChanged();
}

void AnimationDriver::forward() {
    runTo(1.0);
}

void AnimationDriver::forwardFrom(double value) {
    _clock.stop();
    _value = std::clamp(value, 0.0, 1.0);
    runTo(1.0);
}

void AnimationDriver::reverse() {
    runTo(0.0);
}

void AnimationDriver::stop() {
    if (_status != Status::Running) {
        return;
    }
    _clock.stop();
    _status = Status::AtRest;
    emit valueChanged();
}

void AnimationDriver::setElapsed(int ms) {
    if (_status != Status::Running) {
        return;
    }
    _clock.setCurrentTime(std::clamp(ms, 0, _clock.duration()));
}

void AnimationDriver::runTo(double target) {
    _clock.stop();
    const double distance = std::abs(target - _value);
    const int ms = static_cast<int>(std::lround(static_cast<double>(_duration.count()) * distance));
    if (ms <= 0) {
        settle(target);
        return;
    }
    _target = target;
    _status = Status::Running;
    _clock.setDuration(ms);
    _clock.setStartValue(_value);
    _clock.setEndValue(target);
    _clock.start();
}

void AnimationDriver::settle(double target) {
    _value = target;
    _status = target >= 1.0 ? Status::Finished : Status::AtRest;
    emit valueChanged();
}

void AnimationDriver::onClockValue(const QVariant& value) {
    // Setting up a run makes the clock report its start value before it runs; only ticks count.
    if (_clock.state() != QAbstractAnimation::Running || _status != Status::Running) {
        return;
    }
    if (_clock.currentTime() >= _clock.duration()) {
        settle(_target); // the last tick: land exactly on the end
        return;
    }
    _value = value.toDouble();
    emit valueChanged();
}

} // namespace vardello
