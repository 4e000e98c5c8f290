// The easing curves: bounce-out as written and as Qt has it, ease-out-circ on its Bézier curve.
#include "board/easing.h"

#include <gtest/gtest.h>

namespace vardello {
namespace {

TEST(BounceOut, AgreesWithQtsOutBounce) {
    const QEasingCurve qt(QEasingCurve::OutBounce);
    for (int i = 0; i <= 1000; ++i) {
        const double u = i / 1000.0;
        SCOPED_TRACE(u);
        EXPECT_NEAR(bounceOut(u), qt.valueForProgress(u), 1e-9);
    }
}

TEST(BounceOut, PeaksAndDipsAtTheirMoments) {
    // Full size at u = 1/2.75, then dips to 0.75, 0.9375 and 0.984375 halfway between the peaks.
    const struct {
        double u;
        double value;
    } cases[] = {
        {0.0, 0.0},
        {1.0 / 2.75, 1.0},
        {1.5 / 2.75, 0.75},
        {2.0 / 2.75, 1.0},
        {2.25 / 2.75, 0.9375},
        {2.5 / 2.75, 1.0},
        {2.625 / 2.75, 0.984375},
        {1.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.u);
        EXPECT_NEAR(bounceOut(c.u), c.value, 1e-12);
        EXPECT_NEAR(bounceOutCurve().valueForProgress(c.u), c.value, 1e-12);
    }
}

TEST(EaseOutCirc, FollowsItsBezierCurve) {
    // Points of the curve from its parametric form: x is time, y is progress.
    const QEasingCurve curve = easeOutCircCurve();
    for (double s : {0.1, 0.25, 0.5, 0.75, 0.9}) {
        const double r = 1.0 - s;
        const double x = 3 * r * r * s * 0.075 + 3 * r * s * s * 0.165 + s * s * s;
        const double y = 3 * r * r * s * 0.82 + 3 * r * s * s * 1.0 + s * s * s;
        SCOPED_TRACE(x);
        EXPECT_NEAR(curve.valueForProgress(x), y, 1e-3);
    }
    EXPECT_NEAR(curve.valueForProgress(0.0), 0.0, 1e-9);
    EXPECT_NEAR(curve.valueForProgress(1.0), 1.0, 1e-9);
}

} // namespace
} // namespace vardello
