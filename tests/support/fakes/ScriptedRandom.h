#pragma once

#include "engine/core/Random.h"

#include <deque>

namespace veltrino::support {

// A random source that answers the values a test gives, in order, and fails loudly (std::logic_error)
// when asked for one more than it was given.
class ScriptedRandom final : public engine::Random {
public:
    // The next unit(); must be in [0, 1).
    ScriptedRandom& thenUnit(double unit);
    // The next range(min, max) answers `value`.
    ScriptedRandom& thenRange(int value, int min, int max);

    double unit() override;
    [[nodiscard]] bool exhausted() const { return units_.empty(); }

private:
    std::deque<double> units_;
};

}  // namespace veltrino::support
