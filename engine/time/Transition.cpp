#include "engine/time/Transition.h"

#include <array>
#include <utility>

namespace veltrino::engine {
namespace {

constexpr double kBackOvershoot = 1.70158;

double easeIn(double r) { return r * r * r; }

double easeOut(double r) {
    const double inv = r - 1.0;
    return inv * inv * inv + 1.0;
}

double easeInBack(double r) { return r * r * ((kBackOvershoot + 1.0) * r - kBackOvershoot); }

double easeOutBack(double r) {
    const double inv = r - 1.0;
    return inv * inv * ((kBackOvershoot + 1.0) * inv + kBackOvershoot) + 1.0;
}

// First half runs `first` over 0..0.5, second half `second` over 0.5..1.
double combined(double (*first)(double), double (*second)(double), double r) {
    if (r < 0.5) return 0.5 * first(r * 2.0);
    return 0.5 * second(r * 2.0 - 1.0) + 0.5;
}

constexpr std::array<std::pair<std::string_view, Transition>, 8> kNames{{
    {"linear", Transition::Linear},
    {"easeIn", Transition::EaseIn},
    {"easeOut", Transition::EaseOut},
    {"easeInOut", Transition::EaseInOut},
    {"easeInBack", Transition::EaseInBack},
    {"easeOutBack", Transition::EaseOutBack},
    {"easeInOutBack", Transition::EaseInOutBack},
    {"easeOutInBack", Transition::EaseOutInBack},
}};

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

std::optional<Transition> transitionFromName(std::string_view name) {
    for (const auto& [key, value] : kNames) {
        if (key == name) return value;
    }
    return std::nullopt;
}

}  // namespace veltrino::engine
