#pragma once

#include <cstdint>
#include <random>

namespace veltrino::engine {

// The particle systems' dice: the same seed gives the same effect on every machine.
class ParticleRandom {
public:
    explicit ParticleRandom(std::uint32_t seed) : engine_(seed) {}

    // Evenly in [0, 1).
    float unit() { return static_cast<float>(engine_() >> 8) * (1.f / 16777216.f); }
    // Evenly in [-variance, variance).
    float spread(float variance) { return variance * (unit() * 2.f - 1.f); }

private:
    std::mt19937 engine_;  // its output sequence is fixed by the standard, unlike the distributions'
};

}  // namespace veltrino::engine
