#pragma once

#include "tests/support/fakes/FakeAdNetwork.h"
#include "tests/support/fakes/FakeBillingService.h"
#include "tests/support/fakes/FakeVirtualCurrencyService.h"

namespace veltrino::support {

// The bonus-coin helper connected to a fake service for player 42, once per process, with billing
// ready; what is open is settled and the calls cleared for the test.
FakeVirtualCurrencyService& bonusCoins();
// The fake store the helper buys coin packs from.
FakeBillingService& coinStore();
// The fake ad network the helper fetches ads from and opens the offer wall of.
FakeAdNetwork& adNetwork();
// Every try of the open spend fails, each resend after its wait on the helper's own clock.
void failEverySpendTry();

}  // namespace veltrino::support
