/*
 * Compares the transition curves with fixed reference points, and samples the two back curves to
 * find how far they leave the range from 0 to 1.
 */
#include "engine/time/Transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace veltrino::engine {
namespace {

struct CurvePoints {
    Transition transition;
    std::array<double, 3> atQuarterHalfThreeQuarters;
};

// Reference values worked out by hand from the cubic and back (s = 1.70158) curves.
constexpr CurvePoints kCurves[] = {
    {Transition::Linear, {0.25, 0.5, 0.75}},
    {Transition::EaseIn, {0.015625, 0.125, 0.421875}},
    {Transition::EaseOut, {0.578125, 0.875, 0.984375}},
    {Transition::EaseInOut, {0.0625, 0.5, 0.9375}},
    {Transition::EaseInBack, {-0.0641365625, -0.0876975, 0.1825903125}},
    {Transition::EaseOutBack, {0.8174096875, 1.0876975, 1.0641365625}},
    {Transition::EaseInOutBack, {-0.04384875, 0.5, 1.04384875}},
    {Transition::EaseOutInBack, {0.54384875, 0.5, 0.45615125}},
};

// The two-part curves can be checked from the simple ones: EaseInOut at 0.25 is half of EaseIn at
// 0.5, 0.125 / 2 = 0.0625, and EaseOutInBack at 0.25 is half of EaseOutBack at 0.5, 1.0876975 / 2
// = 0.54384875.
TEST(Transition, EveryCurveStartsAtZeroEndsAtOneAndPassesItsReferencePoints) {
    for (const auto& curve : kCurves) {
        SCOPED_TRACE(static_cast<int>(curve.transition));
        EXPECT_NEAR(applyTransition(curve.transition, 0.0), 0.0, 1e-12);
        EXPECT_NEAR(applyTransition(curve.transition, 1.0), 1.0, 1e-12);
        EXPECT_NEAR(applyTransition(curve.transition, 0.25), curve.atQuarterHalfThreeQuarters[0], 1e-9);
        EXPECT_NEAR(applyTransition(curve.transition, 0.5), curve.atQuarterHalfThreeQuarters[1], 1e-9);
        EXPECT_NEAR(applyTransition(curve.transition, 0.75), curve.atQuarterHalfThreeQuarters[2], 1e-9);
    }
}

TEST(Transition, BackCurvesOvershootByTenPercent) {
    double lowest = 1.0;
    double highest = 0.0;
    // The extremes fall between the reference points, near 0.42 for EaseInBack and 0.58 for
    // EaseOutBack, so the curves are sampled in steps of 0.001, fine enough for the tolerance
    // below.
    for (int i = 0; i <= 1000; ++i) {
        const double r = i / 1000.0;
        lowest = std::min(lowest, applyTransition(Transition::EaseInBack, r));
        highest = std::max(highest, applyTransition(Transition::EaseOutBack, r));
    }
    EXPECT_NEAR(lowest, -0.1, 1e-3);
    EXPECT_NEAR(highest, 1.1, 1e-3);
}

}  // namespace
}  // namespace veltrino::engine
