#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace veltrino::engine {

int Random::range(int min, int max) {
    if (max < min)
        throw std::invalid_argument("random range " + std::to_string(min) + " to " + std::to_string(max) +
                                    " is empty");
    const auto count = static_cast<double>(static_cast<std::int64_t>(max) - min + 1);
    // A unit just below 1 times a large count may round up to the count itself.
    const auto offset = static_cast<std::int64_t>(std::floor(unit() * count));
    return static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(min) + offset, max));
}

double SeededRandom::unit() {
    // The top 53 bits: every double of the form k / 2^53, none of them 1.
    return static_cast<double>(engine_() >> 11U) * 0x1.0p-53;
}

}  // namespace veltrino::engine
