/*
 * Turns elapsed wall-clock time into free coins and into the two countdown texts. Data runs from
 * loadFreeCoins through creditFreeCoins, which lets evaluateFreeCoins do the arithmetic on a copy
 * and writes the pair back when something was credited. The count and the period start belong
 * together: crediting moves both, so neither may be stored alone.
 */
#include "app/helpers/coins/FreeCoinRegen.h"

#include <algorithm>

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"

namespace veltrino::app {

namespace {

constexpr std::int64_t kMillisPerSecond = 1000;
constexpr std::int64_t kSecondsPerMinute = 60;

// Floors toward minus infinity, so a start in the future counts whole minutes down, not up.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // Integer division in C++ truncates toward zero, so -90 / 60 gives -1; the remainder and the
    // differing signs make it -2 here.
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t wholeSeconds(DateTime from, DateTime to) {
    return floorDiv(to.millis - from.millis, kMillisPerSecond);
}

std::int64_t wholeMinutes(DateTime from, DateTime to) {
    return floorDiv(wholeSeconds(from, to), kSecondsPerMinute);
}

std::string twoDigits(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return value >= 0 && value < 10 ? "0" + digits : digits;
}

}  // namespace

FreeCoinRegen evaluateFreeCoins(const FreeCoins& coins, DateTime now) {
    FreeCoinRegen regen{coins, false, wholeMinutes(coins.periodStart, now)};
    // A start in the future gives negative minutes and also leaves here, with the coins untouched.
    if (regen.minutes < FreeCoins::periodMinutes) return regen;
    const std::int64_t periods =
        std::min(regen.minutes / FreeCoins::periodMinutes, FreeCoins::maxPeriodsPerEvaluation);
    regen.coins.count = periods == FreeCoins::maxPeriodsPerEvaluation
                            ? FreeCoins::max
                            : std::min(coins.count + periods, FreeCoins::max);
    // With 3 coins and 47 min 30 s elapsed, 2 periods make 5 coins, 7 minutes are left over and
    // the new start lies 7 minutes before now.
    const std::int64_t leftOver = regen.minutes - FreeCoins::periodMinutes * periods;
    regen.coins.periodStart = DateTime{now.millis - leftOver * kSecondsPerMinute * kMillisPerSecond};
    regen.minutes = wholeMinutes(regen.coins.periodStart, now);
    regen.credited = true;
    return regen;
}

std::string counterCountdown(const FreeCoinRegen& regen) {
    if (regen.coins.count >= FreeCoins::max) return {};
    std::string countdown = ":";
    // The minute already running is taken off: 7 whole minutes gone gives 20 - 1 - 7, shown as
    // ":12".
    countdown += twoDigits(FreeCoins::periodMinutes - 1 - regen.minutes);
    return countdown;
}

std::string detailCountdown(const FreeCoins& coins, DateTime now) {
    // After 450 seconds 750 are left, shown as "00:12:30"; flooring keeps the seconds part within
    // 0 to 59 even when the period has overrun.
    const std::int64_t left =
        FreeCoins::periodMinutes * kSecondsPerMinute - wholeSeconds(coins.periodStart, now);
    return "00:" + twoDigits(floorDiv(left, kSecondsPerMinute)) + ":" +
           twoDigits(left - kSecondsPerMinute * floorDiv(left, kSecondsPerMinute));
}

FreeCoins loadFreeCoins(const ProfileStore& store, DateTime now) {
    FreeCoins coins{FreeCoins::max, now};
    // Each value replaces its default independently, so one may be stored without the other.
    if (const auto count = store.integer(profile_keys::currentFreeCoins)) coins.count = *count;
    if (const auto start = store.dateTime(profile_keys::coinRegenStartDate)) coins.periodStart = *start;
    return coins;
}

void storeFreeCoins(ProfileStore& store, const FreeCoins& coins) {
    store.set(profile_keys::currentFreeCoins, coins.count);
    store.set(profile_keys::coinRegenStartDate, coins.periodStart);
}

FreeCoinRegen creditFreeCoins(FreeCoins& coins, ProfileStore& store, DateTime now) {
    const FreeCoinRegen regen = evaluateFreeCoins(coins, now);
    if (regen.credited) {
        coins = regen.coins;
        storeFreeCoins(store, coins);
    }
    return regen;
}

}  // namespace veltrino::app
