/*
 * Answers from the operating system's clocks: the steady one for elapsed time, the system one for
 * instants.
 */
#include "engine/time/Clock.h"

#include <chrono>
#include <ctime>

namespace veltrino::engine {

double SystemClock::nowSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::wallMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The offset belongs to the given instant, so daylight saving on that date counts; 7200 seconds
// become 120 minutes.
int SystemClock::utcOffsetMinutes(std::int64_t wallMillis) const {
    const std::time_t t = static_cast<std::time_t>(wallMillis / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace veltrino::engine
