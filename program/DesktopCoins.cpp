/*
 * Builds the wallet, the ads and the coin-pack store from the program's services and hands them to
 * the shared AdsPurchasesHelper. Wallet and store each get a route on the game service and a
 * callback that looks up the session token. The constructor does all the work, and it needs a
 * fully built Program.
 */
#include "program/DesktopCoins.h"

#include "app/core/RootClass.h"
#include "app/core/Settings.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/service/SessionToken.h"
#include "program/Program.h"
#include "protocol/gateway/WireNames.h"

#include <array>
#include <random>
#include <string>

namespace veltrino::program {

namespace {

// The wallet and the store are routes of the game service, beside its gateway.
std::string serviceRoute(const app::Settings& settings, std::string_view route) {
    // Only the gateway's origin is kept, so the route takes the place of the gateway's own path
    // and is not added to it.
    return app::originOf(settings.gateway) + std::string(route);
}

// Not from the seeded source: a replayed run would send an earlier run's keys, and the service would
// answer those spends with the stored replies instead of charging them.
std::string randomRequestKey() {
    static std::random_device device;
    constexpr std::array<char, 16> digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string key;
    // 32 hex digits of 4 bits make a 128-bit key. The device's range is a multiple of 16, so the
    // remainder favours no digit: a draw of 43 leaves 11, which is 'b'.
    for (int i = 0; i < 32; ++i) key += digits.at(device() % digits.size());
    return key;
}

}  // namespace

DesktopCoins::DesktopCoins(Program& program, const app::Settings& settings)
    : currency_(program.services().outside.http, serviceRoute(settings, wire::kWalletPath),
                [&store = program.services().store] { return app::sessionToken(store); }),
      ads_(LocalAdNetwork::Uses{program.services().outside.http, program.services().outside.images,
                                program.stage(), program.frames().juggler(),
                                [&program] { return program.widgetFonts(); },
                                program.services().outside.dialogs},
           settings.adNetworkBase),
      billing_(
          program.services().outside.http, serviceRoute(settings, wire::kSandboxStorePath),
          [&store = program.services().store] { return app::sessionToken(store); }, program.frames().timers(),
          program.services().outside.dialogs) {
    const engine::Platform& platform = program.services().device.platform;
    // Chosen by the platform the run plays as, which the settings have a say in, not by the
    // machine alone.
    const app::VirtualCurrencyIds& ids = platform.isIos() ? settings.iosCurrency : settings.androidCurrency;
    // randomRequestKey is passed as a function, not as a finished key, so the helper can draw a
    // fresh one whenever it needs it.
    app::AdsPurchasesHelper::getInstance().use(app::AdsPurchasesWiring{
        currency_, ads_, billing_, program.services().store, program.services().outside.dialogs,
        program.frames().timers(), app::AnalyticsHelper::getInstance(), platform, ids.appId, ids.secretKey,
        settings.billingPublicKey, app::RootClass::exhibitionMode, randomRequestKey});
}

}  // namespace veltrino::program
