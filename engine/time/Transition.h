#pragma once

namespace veltrino::engine {

// Easing curves for tweens; the back curves overshoot by the classic 1.70158.
enum class Transition {
    Linear,
    EaseIn,
    EaseOut,
    EaseInOut,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseOutInBack,
};

// Maps a ratio in 0..1 to the eased ratio; 0 maps to 0 and 1 to 1 for every curve.
[[nodiscard]] double applyTransition(Transition transition, double ratio);

}  // namespace veltrino::engine
