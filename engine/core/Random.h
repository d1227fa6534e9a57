#pragma once

#include <cstdint>
#include <random>

namespace veltrino::engine {

// Where everything the game draws at random comes from (pad choices, covers, strobe colours), so a
// run started with the same seed replays exactly. Tests may script the values instead.
class Random {
public:
    virtual ~Random() = default;

    // Evenly in [0, 1).
    virtual double unit() = 0;

    // A whole number from `min` to `max` inclusive, evenly: the floor of unit() times the count of
    // values, plus `min`. Throws std::invalid_argument when `max` is below `min`.
    int range(int min, int max);

    // A seed for a generator of its own (a particle system's), from a stream apart from unit()'s, so
    // taking one changes no other draw. Here a fixed sequence; the seeded source derives it from its seed.
    virtual std::uint32_t nextSeed() { return nextSeed_++; }

private:
    std::uint32_t nextSeed_ = 0x5eed;
};

// The program's random source. The same seed gives the same values on every machine and build.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : seed_(seed), engine_(seed), seeds_(seed ^ kSeedStream) {}

    double unit() override;
    std::uint32_t nextSeed() override { return static_cast<std::uint32_t>(seeds_() >> 32U); }
    [[nodiscard]] std::uint64_t seed() const { return seed_; }

private:
    static constexpr std::uint64_t kSeedStream = 0x9E3779B97F4A7C15;

    std::uint64_t seed_;
    std::mt19937_64 engine_;  // its output is fixed by the standard, unlike the distributions'
    std::mt19937_64 seeds_;
};

}  // namespace veltrino::engine
