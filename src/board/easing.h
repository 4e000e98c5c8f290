// The easing curves of the board's animations: ease-out-circ for a move, bounce-out for the
// final tile of a solved board.
#pragma once

#include <QEasingCurve>

namespace vardello {

// Bounce-out: full size at u = 1/2.75, then three ever smaller dips (to 0.75, 0.9375 and
// 0.984375) before resting at 1. Qt's OutBounce is exactly that curve.
QEasingCurve bounceOutCurve();

// Ease-out-circ: the cubic Bézier timing curve with control points (0.075, 0.82) and
// (0.165, 1.0); fast at first, slowing into place.
QEasingCurve easeOutCircCurve();

} // namespace vardello
