#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace veltrino::server {

// The service's time of day. What the service stores as a time or ages by it (sessions, kept
// replies) asks this one clock, which the program makes once and a test sets.
using WallClock = std::function<std::chrono::system_clock::time_point()>;

inline WallClock systemWallClock() {
    return [] { return std::chrono::system_clock::now(); };
}

inline std::int64_t epochSeconds(std::chrono::system_clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
}

}  // namespace veltrino::server
