/*
 * Declares a screen that receives its services, assets and profile store by reference and holds
 * its back button, coin counter and signal connections itself.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/screens/Screen.h"

namespace veltrino::app {

class AdsPurchasesHelper;
class AnalyticsHelper;
class CoinsDisplayObject;

// What the power-ups do, reached from the preparation screen and always returning there.
class HelpScreen final : public engine::Screen {
public:
    static const char* const introText;
    static const char* const moreToComeText;

    HelpScreen(const GameAssets& assets, const GameServiceAccess& gameService, const DeviceServices& device,
               ProfileStore& store, const OutsideServices& outside, AnalyticsHelper& analytics,
               AdsPurchasesHelper& coins);
    ~HelpScreen() override;

    bool onBackKey() override;

protected:
    void initialize() override;
    void build() override;

private:
    void openSocialPage(const char* network, const std::string& address);
    void goBack();

    // The referenced objects are borrowed, so each of them has to outlive the screen.
    const GameAssets& assets_;
    const GameServiceAccess& gameService_;
    const DeviceServices& device_;
    ProfileStore& store_;
    const OutsideServices& outside_;
    AnalyticsHelper& analytics_;
    AdsPurchasesHelper& coins_;

    bool leaving_ = false;
    std::shared_ptr<engine::Button> backBtn_;
    std::shared_ptr<CoinsDisplayObject> counter_;
    // Declared after the button so that it is destroyed before it, as members go in reverse order
    // of declaration.
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace veltrino::app
