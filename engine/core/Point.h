/*
 * A pair of float coordinates, defaulting to the origin, compared exactly.
 */
#pragma once

namespace veltrino::engine {

struct Point {
    float x = 0.f;
    float y = 0.f;

    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace veltrino::engine
