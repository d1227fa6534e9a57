#pragma once

#include "program/services/LocalAdNetwork.h"
#include "program/services/SandboxBillingService.h"
#include "program/services/WalletCurrencyService.h"

namespace veltrino::app {
struct Settings;
}  // namespace veltrino::app

namespace veltrino::program {

class Program;

// The desktop's bonus coins, ads and coin packs: the game service's wallet, the local ad network and
// the service's sandbox store, put under AdsPurchasesHelper for the program's life. The sign-in connects them
// once the player is known.
class DesktopCoins {
public:
    DesktopCoins(Program& program, const app::Settings& settings);

private:
    app::WalletCurrencyService currency_;
    LocalAdNetwork ads_;
    app::SandboxBillingService billing_;
};

}  // namespace veltrino::program
