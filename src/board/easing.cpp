// The easing curves of the board's animations.
#include "easing.h"

#include <QPointF>

namespace vardello {

double bounceOut(double u) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (u < 1.0 / d) {
        return k * u * u;
    }
    if (u < 2.0 / d) {
        const double s = u - 1.5 / d;
        return k * s * s + 0.75;
    }
    if (u < 2.5 / d) {
        const double s = u - 2.25 / d;
        return k * s * s + 0.9375;
    }
    const double s = u - 2.625 / d;
    return k * s * s + 0.984375;
}

QEasingCurve bounceOutCurve() {
    QEasingCurve curve;
    curve.setCustomType([](qreal u) -> qreal { return bounceOut(u); });
    return curve;
}

QEasingCurve easeOutCircCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.075, 0.82), QPointF(0.165, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace vardello
