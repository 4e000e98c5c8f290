// The easing curves of the board's animations.
#include "easing.h"

#include <QPointF>

namespace vardello {

QEasingCurve bounceOutCurve() {
    return QEasingCurve(QEasingCurve::OutBounce);
}

QEasingCurve easeOutCircCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.075, 0.82), QPointF(0.165, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace vardello
