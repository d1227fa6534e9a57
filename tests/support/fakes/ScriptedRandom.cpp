/*
 * Feeds scripted values to code that asks for random numbers. Unit and range values share one
 * queue, so they must be scripted in the order the code will draw them.
 */
#include "tests/support/fakes/ScriptedRandom.h"

#include <stdexcept>
#include <string>

namespace veltrino::support {

ScriptedRandom& ScriptedRandom::thenUnit(double unit) {
    // Written as a negated test so that NaN is refused too.
    if (!(unit >= 0.0 && unit < 1.0)) throw std::invalid_argument("a unit value is in [0, 1)");
    units_.push_back(unit);
    return *this;
}

ScriptedRandom& ScriptedRandom::thenRange(int value, int min, int max) {
    if (value < min || value > max)
        throw std::invalid_argument(std::to_string(value) + " is outside " + std::to_string(min) + " to " +
                                    std::to_string(max));
    // The middle of the value's share of [0, 1), well clear of rounding at either edge.
    const double count = static_cast<double>(max) - min + 1;
    // For 3 in 1 to 6 this gives 2.5 / 6, about 0.417, the middle of the third of six equal
    // shares.
    return thenUnit((static_cast<double>(value) - min + 0.5) / count);
}

double ScriptedRandom::unit() {
    if (units_.empty()) throw std::logic_error("the scripted random values are used up");
    const double next = units_.front();
    units_.pop_front();
    return next;
}

}  // namespace veltrino::support
