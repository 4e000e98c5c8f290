// A value from 0 to 1 that runs over a fixed duration, ticked once per display frame by Qt's
// animation timer; it drives the board's move and final-tile animations.
#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QVariantAnimation>

#include <chrono>

namespace vardello {

class AnimationDriver : public QObject {
    Q_OBJECT

public:
    enum class Status {
        AtRest,   // not running and short of 1: before a run, after reset, stop or reverse
        Running,  // a run is under way
        Finished, // a forward run reached 1
    };

    explicit AnimationDriver(std::chrono::milliseconds duration,
                             QEasingCurve curve = QEasingCurve(QEasingCurve::Linear),
                             QObject* parent = nullptr);
    ~AnimationDriver() override;

    std::chrono::milliseconds duration() const { return _duration; }
    double value() const { return _value; }
    // The curve at the current value; the ends stay exact, whatever the curve does there.
    double easedValue() const;
    Status status() const { return _status; }
    bool isRunning() const { return _status == Status::Running; }

    // Back to 0, at rest, any run stopped; always notifies.
    void reset();
    // Runs from the current value to 1 in duration × (1 − value).
    void forward();
    // Sets the value, then runs as forward; from 1 it finishes at once.
    void forwardFrom(double value);
    // Runs from the current value back to 0 in duration × value, then rests there.
    void reverse();
    // Stops a run where it is.
    void stop();

    // Moves the current run to ms after its start, as if that much time had gone by, so tests
    // drive animations without waiting. Past the run's end it finishes the run. Does nothing
    // when no run is under way.
    void setElapsed(int ms);

signals:
    // Emitted on every change of the value or the status: once per display frame while running.
    void valueChanged();

private:
    void runTo(double target);
    void settle(double target);
    void onClockValue(const QVariant& value);

    std::chrono::milliseconds _duration;
    QEasingCurve _curve;
    QVariantAnimation _clock;
    double _value = 0.0;
    double _target = 1.0;
    Status _status = Status::AtRest;
};

} // namespace vardello
