/*
 * Checks the free coin arithmetic without a screen: how elapsed time becomes coins, how the two
 * countdowns are worded, and how count and start date are stored and read back. The current time
 * is passed in as a fixed moment, so the results do not depend on when the tests run. Evaluation
 * comes first, and its coins then go to the detail countdown or the store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/helpers/coins/FreeCoinRegen.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "tests/support/TempFolder.h"

namespace veltrino::app {
namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
const DateTime kNow{1'700'000'123'456};

// A negative argument gives a moment in the future, as after a clock set back.
DateTime ago(std::int64_t millis) { return DateTime{kNow.millis - millis}; }

TEST(FreeCoinRegen, CreditsWholePeriodsAndKeepsTheWholeMinutesLeftOver) {
    struct Case {
        const char* what;
        FreeCoins before;
        FreeCoins after;
        std::string countdown;
    };
    // A period is 20 minutes. After 45 min 30 s, two periods make 3 coins into 5 and the start
    // moves to 5 minutes ago, dropping the 30 seconds. The counter shows 19 less the whole minutes
    // gone, here :14, and nothing for a full row. Minutes round down, so a start 1 ms ahead counts
    // as -1 and shows :20.
    const std::vector<Case> cases{
        {"45 min 30 s with 3 coins", {3, ago(45 * kMinute + 30 * kSecond)}, {5, ago(5 * kMinute)}, ":14"},
        {"exactly 20 min with 9", {9, ago(20 * kMinute)}, {10, kNow}, ""},
        {"1000 min with 0: ten periods at most", {0, ago(1000 * kMinute)}, {10, ago(800 * kMinute)}, ""},
        {"19 min 59 s: nothing yet",
         {4, ago(19 * kMinute + 59 * kSecond)},
         {4, ago(19 * kMinute + 59 * kSecond)},
         ":00"},
        {"a start in the future", {6, ago(-5 * kMinute)}, {6, ago(-5 * kMinute)}, ":24"},
        {"a start in the future by less than a minute", {6, ago(-1)}, {6, ago(-1)}, ":20"},
        {"nine periods cap at a full row", {8, ago(185 * kMinute)}, {10, ago(5 * kMinute)}, ""},
    };
    for (const auto& c : cases) {
        const FreeCoinRegen regen = evaluateFreeCoins(c.before, kNow);
        EXPECT_EQ(regen.coins, c.after) << c.what;
        EXPECT_EQ(regen.credited, !(c.before == c.after)) << c.what;
        EXPECT_EQ(counterCountdown(regen), c.countdown) << c.what;
    }
}

// One evaluation uses up at most ten periods, so 1000 minutes leave 800, then 600, and the start
// keeps moving although the row is full after the first round.
TEST(FreeCoinRegen, ALongAbsenceMovesTheStartOnByTwoHundredMinutesAnEvaluation) {
    FreeCoins coins{0, ago(1000 * kMinute)};
    std::vector<std::int64_t> minutes;
    for (int i = 0; i < 6; ++i) {
        const FreeCoinRegen regen = evaluateFreeCoins(coins, kNow);
        coins = regen.coins;
        minutes.push_back(regen.minutes);
    }
    EXPECT_EQ(minutes, (std::vector<std::int64_t>{800, 600, 400, 200, 0, 0}));
    EXPECT_EQ(coins.count, 10);
}

TEST(FreeCoinRegen, TheDetailCountdownRunsDownWithinThePeriod) {
    struct Case {
        FreeCoins coins;
        std::string shown;
    };
    const std::vector<Case> cases{
        {{4, ago(5 * kMinute)}, "00:15:00"},
        {{4, ago(5 * kMinute + kSecond)}, "00:14:59"},
        {{9, ago(19 * kMinute + 59 * kSecond)}, "00:00:01"},
        {{4, kNow}, "00:20:00"},
        {{4, ago(-90 * kSecond)}, "00:21:30"},
    };
    for (const auto& c : cases) EXPECT_EQ(detailCountdown(c.coins, kNow), c.shown);

    const FreeCoinRegen seventy = evaluateFreeCoins({2, ago(70 * kMinute)}, kNow);
    EXPECT_EQ(seventy.coins, (FreeCoins{5, ago(10 * kMinute)}));
    EXPECT_EQ(detailCountdown(seventy.coins, kNow), "00:10:00");
}

TEST(FreeCoinRegen, StoredValuesAreReadWithTheirDefaults) {
    // Declared before the stores, so the folder is removed after they are gone.
    const support::TempFolder folder;
    ProfileStore store(folder.path());
    EXPECT_EQ(loadFreeCoins(store, kNow), (FreeCoins{10, kNow})) << "nothing stored: a full row";

    store.set(profile_keys::currentFreeCoins, 0);
    store.set(profile_keys::coinRegenStartDate, "Wed Jan 10 08:00:00 GMT-0500 2024");
    EXPECT_EQ(loadFreeCoins(store, kNow), (FreeCoins{0, kNow})) << "a stored 0 counts; a text is no date";

    storeFreeCoins(store, {3, ago(kMinute)});
    ProfileStore reopened(folder.path());
    EXPECT_EQ(loadFreeCoins(reopened, kNow), (FreeCoins{3, ago(kMinute)}));
}

}  // namespace
}  // namespace veltrino::app
