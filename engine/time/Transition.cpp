/*
 * Turns a plain progress ratio into an eased one with small cubic polynomials. The in-out and
 * out-in curves join two of these, each squeezed into half the range. The result depends on
 * nothing but the arguments, so a tween may pass rising or falling ratios.
 */
#include "engine/time/Transition.h"

namespace veltrino::engine {
namespace {

constexpr double kBackOvershoot = 1.70158;

double easeIn(double r) { return r * r * r; }

double easeOut(double r) {
    const double inv = r - 1.0;
    return inv * inv * inv + 1.0;
}

// Dips below 0 before it rises: at 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
double easeInBack(double r) { return r * r * ((kBackOvershoot + 1.0) * r - kBackOvershoot); }

double easeOutBack(double r) {
    const double inv = r - 1.0;
    return inv * inv * ((kBackOvershoot + 1.0) * inv + kBackOvershoot) + 1.0;
}

// First half runs `first` over 0..0.5, second half `second` over 0.5..1.
double combined(double (*first)(double), double (*second)(double), double r) {
    // With easeIn first, 0.25 gives 0.5 * 0.125 = 0.0625.
    if (r < 0.5) return 0.5 * first(r * 2.0);
    return 0.5 * second(r * 2.0 - 1.0) + 0.5;
}

}  // namespace

double applyTransition(Transition transition, double ratio) {
    switch (transition) {
        case Transition::Linear:
            return ratio;
        case Transition::EaseIn:
            return easeIn(ratio);
        case Transition::EaseOut:
            return easeOut(ratio);
        case Transition::EaseInOut:
            return combined(easeIn, easeOut, ratio);
        case Transition::EaseInBack:
            return easeInBack(ratio);
        case Transition::EaseOutBack:
            return easeOutBack(ratio);
        case Transition::EaseInOutBack:
            return combined(easeInBack, easeOutBack, ratio);
        case Transition::EaseOutInBack:
            return combined(easeOutBack, easeInBack, ratio);
    }
    return ratio;
}

}  // namespace veltrino::engine
