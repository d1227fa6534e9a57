#pragma once

#include <cstdint>
#include <string>

#include "app/helpers/store/ProfileValue.h"

namespace veltrino::app {

class ProfileStore;

// The free coins of the device: the count and the start of the 20-minute period running now.
struct FreeCoins {
    static constexpr std::int64_t max = 10;
    static constexpr std::int64_t periodMinutes = 20;
    static constexpr std::int64_t maxPeriodsPerEvaluation = 10;

    std::int64_t count = max;
    DateTime periodStart;

    friend bool operator==(const FreeCoins&, const FreeCoins&) = default;
};

// What one evaluation of the regeneration rule gives.
struct FreeCoinRegen {
    FreeCoins coins;
    bool credited = false;  // periods were credited: store both values and redraw the icons
    // Whole minutes from the period's start to now, after crediting; negative for a start in the future.
    std::int64_t minutes = 0;
};

// Credits one coin per whole 20 minutes since the period started, at most 10 periods per
// evaluation and at most 10 coins; the new start keeps the whole minutes left over and drops the
// seconds beyond them.
[[nodiscard]] FreeCoinRegen evaluateFreeCoins(const FreeCoins& coins, DateTime now);

// The counter's countdown: ":MM" minutes to the next coin (at least two digits), empty with a full row.
[[nodiscard]] std::string counterCountdown(const FreeCoinRegen& regen);
// The detail panel's countdown, "00:MM:SS" left in the running period.
[[nodiscard]] std::string detailCountdown(const FreeCoins& coins, DateTime now);

// The stored pair; a missing count is a full row and a missing or malformed start date is now.
[[nodiscard]] FreeCoins loadFreeCoins(const ProfileStore& store, DateTime now);
// Writes both, each flushed as the store does.
void storeFreeCoins(ProfileStore& store, const FreeCoins& coins);
// One evaluation of the held coins: what it credits is kept in `coins` and stored.
FreeCoinRegen creditFreeCoins(FreeCoins& coins, ProfileStore& store, DateTime now);

}  // namespace veltrino::app
