#pragma once

#include "tests/support/fakes/FakeVirtualCurrencyService.h"

namespace veltrino::support {

// The bonus-coin helper connected to a fake service for player 42, once per process; its calls
// cleared for the test.
FakeVirtualCurrencyService& bonusCoins();

}  // namespace veltrino::support
