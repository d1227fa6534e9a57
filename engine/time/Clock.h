#pragma once

#include <cmath>
#include <cstdint>

namespace veltrino::engine {

// The one source of time. Nothing else reads the system clock; tests swap in a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;

    // Seconds on a monotonic scale with an arbitrary origin; never goes backwards.
    [[nodiscard]] virtual double nowSeconds() const = 0;

    // Wall-clock instant: milliseconds since the Unix epoch, UTC.
    [[nodiscard]] virtual std::int64_t wallMillis() const = 0;

    // The local time zone's offset from UTC at the given instant, in minutes (east positive).
    [[nodiscard]] virtual int utcOffsetMinutes(std::int64_t wallMillis) const = 0;
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] double nowSeconds() const override;
    [[nodiscard]] std::int64_t wallMillis() const override;
    [[nodiscard]] int utcOffsetMinutes(std::int64_t wallMillis) const override;
};

// Time that moves only when told to: "advance 25 s", "45 minutes ago".
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t wallMillisAtStart = 1'700'000'000'000, int utcOffsetMinutes = 0)
        : wallStart_(wallMillisAtStart), offset_(utcOffsetMinutes) {}

    [[nodiscard]] double nowSeconds() const override { return seconds_; }
    [[nodiscard]] std::int64_t wallMillis() const override {
        return wallStart_ + static_cast<std::int64_t>(std::llround(seconds_ * 1000.0));
    }
    [[nodiscard]] int utcOffsetMinutes(std::int64_t /*wallMillis*/) const override { return offset_; }

    void advance(double seconds) { seconds_ += seconds; }
    void setWallMillis(std::int64_t wallMillis) {
        wallStart_ = wallMillis - static_cast<std::int64_t>(std::llround(seconds_ * 1000.0));
    }
    void setUtcOffsetMinutes(int minutes) { offset_ = minutes; }

private:
    double seconds_ = 0.0;
    std::int64_t wallStart_;
    int offset_;
};

}  // namespace veltrino::engine
