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
};

// The program's random source. The same seed gives the same values on every machine and build.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : seed_(seed), engine_(seed) {}

    double unit() override;
    [[nodiscard]] std::uint64_t seed() const { return seed_; }

private:
    std::uint64_t seed_;
    std::mt19937_64 engine_;  // its output is fixed by the standard, unlike the distributions'
};

}  // namespace veltrino::engine
