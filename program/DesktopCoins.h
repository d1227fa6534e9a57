#pragma once

#include "program/services/SandboxBillingService.h"
#include "program/services/WalletCurrencyService.h"

namespace veltrino::app {
struct Settings;
}  // namespace veltrino::app

namespace veltrino::program {

class Program;

// The desktop's bonus coins and coin packs: the game service's wallet and its sandbox store, put
// under AdsPurchasesHelper for the program's life. The sign-in connects them once the player is known.
class DesktopCoins {
public:
    DesktopCoins(Program& program, const app::Settings& settings);

private:
    app::WalletCurrencyService currency_;
    app::SandboxBillingService billing_;
};

}  // namespace veltrino::program
