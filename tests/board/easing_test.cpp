// The easing curves: bounce-out against the game's formula, ease-out-circ on its Bézier curve.
#include "board/easing.h"

#include <gtest/gtest.h>

namespace vardello {
namespace {

// The bounce as the game defines it: four parabolas of 7.5625 u², the first rising to full
// size, the other three dipping below it and coming back.
double bounceFormula(double u) {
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

TEST(BounceOut, IsTheGamesFormula) {
    const QEasingCurve curve = bounceOutCurve();
    for (int i = 0; i <= 1000; ++i) {
        const double u = i / 1000.0;
        SCOPED_TRACE(u);
        EXPECT_NEAR(curve.valueForProgress(u), bounceFormula(u), 1e-9);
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
        EXPECT_NEAR(bounceOutCurve().valueForProgress(c.u), c.value, 1e-9);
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
