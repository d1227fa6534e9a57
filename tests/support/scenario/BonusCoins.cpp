/*
 * Wires the process-wide AdsPurchasesHelper to fake currency, ad and billing services, so tests
 * can decide how its requests end. The wiring is built once, on first use of any accessor, and is
 * then shared by every later caller. Because state carries over, bonusCoins settles open requests
 * and clears recorded calls before handing out the currency fake.
 */
#include "tests/support/scenario/BonusCoins.h"

#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/platform/AlertDialogs.h"
#include "engine/platform/Platform.h"
#include "engine/time/Clock.h"
#include "engine/time/TimerQueue.h"
#include "tests/support/TempFolder.h"

#include <stdexcept>
#include <string>

namespace veltrino::support {

namespace {

class SilentDialogs final : public app::AlertDialogs {
public:
    void alert(const std::string& /*message*/, const std::string& /*title*/,
               const std::vector<std::string>& /*buttons*/, bool /*dismissable*/,
               CloseCallback /*onClose*/) override {}
    void toast(const std::string& /*text*/) override {}
};

// Lives as long as the helper that is wired to it: the whole process.
struct CoinWiring {
    // Members are built in this order: the store needs the folder's path and the timers need the
    // clock.
    TempFolder folder;
    app::ProfileStore store{folder.path()};
    engine::ManualClock clock;
    engine::TimerQueue timers{clock};
    FakeVirtualCurrencyService currency;
    FakeAdNetwork ads;
    FakeBillingService billing;
    SilentDialogs dialogs;

    CoinWiring() {
        // The user id is stored before init runs, so the helper starts with an account in its
        // profile.
        store.set(app::profile_keys::uid, std::int64_t{42});
        // The last argument yields a different key on each call: "key-1", then "key-2" and so on.
        app::AdsPurchasesHelper::getInstance().use(app::AdsPurchasesWiring{
            currency, ads, billing, store, dialogs, timers, app::AnalyticsHelper::getInstance(),
            engine::Platform{"Android"}, "app-id", "secret", "billing-key", false,
            [n = 0]() mutable { return "key-" + std::to_string(++n); }});
        app::AdsPurchasesHelper::getInstance().init();
    }
};

CoinWiring& wiring() {
    static CoinWiring made;
    return made;
}

}  // namespace

FakeVirtualCurrencyService& bonusCoins() {
    CoinWiring& coins = wiring();
    // Settling one request may open another, even on a different service, so the rounds repeat
    // until all three queues are empty.
    while (!coins.billing.requests.empty() || !coins.currency.requests.empty() ||
           !coins.ads.requests.empty()) {
        coins.billing.requests.settleAll();
        coins.currency.requests.settleAll();
        coins.ads.requests.settleAll();
    }
    coins.currency.calls.clear();
    coins.billing.calls.clear();
    return coins.currency;
}

FakeBillingService& coinStore() { return wiring().billing; }

FakeAdNetwork& adNetwork() { return wiring().ads; }

// Fails the open spend and each retry in turn. The wait doubles after every failure, so a first
// wait of w is followed by 2w and 4w. A spend must already be open, and one must be open again at
// each further try, or this throws.
void failEverySpendTry() {
    CoinWiring& coins = wiring();
    double wait = app::AdsPurchasesHelper::firstSpendRetrySeconds;
    for (int i = 1; i <= app::AdsPurchasesHelper::spendTries; ++i) {
        if (coins.currency.requests.empty())
            throw std::logic_error("no spend open at try " + std::to_string(i));
        coins.currency.requests.settle(Outcome::Fail);
        coins.clock.advance(wait);
        // Advancing the manual clock only moves the time; the update lets the due retry run and
        // open the next request.
        coins.timers.update();
        wait *= 2;
    }
}

}  // namespace veltrino::support
