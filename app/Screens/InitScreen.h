#pragma once

#include <memory>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/screens/Screen.h"
#include "engine/time/TimerQueue.h"
#include "protocol/amf/Value.h"

namespace veltrino::app {

class DatabaseHelper;
struct FacebookProfile;
class ProfileStore;
class TimeoutHelper;

// The first screen: a signed-in player goes straight on to the games list; anyone else is offered
// Facebook or an e-mail account. Exhibition builds sign in their demo account here.
class InitScreen final : public engine::Screen {
public:
    static constexpr double usernameDialogDelay = 2.0;

    InitScreen(const GameAssets& assets, const GameServiceAccess& gameService, const DeviceServices& device,
               ProfileStore& store, const OutsideServices& outside, const GameWide& gameWide);
    ~InitScreen() override;

    void onSlideInEnded() override;

protected:
    void initialize() override;
    void build() override;

private:
    void showWelcomePage();
    [[nodiscard]] bool facebookLoggedIn() const;
    [[nodiscard]] std::string pictureAddress(const std::string& fbid) const;
    void facebookConnectTriggered();
    void facebookConnected(const FacebookProfile& profile);
    void emailBtnTriggered();
    void signInExhibitionAccount();
    void startAccountCall();
    void sendAccountCall();
    void accountCallback(const amf::Value& reply);
    void enterGamesList();

    const GameAssets& assets_;
    const GameServiceAccess& gameService_;
    const DeviceServices& device_;
    ProfileStore& store_;
    const OutsideServices& outside_;
    const GameWide& gameWide_;

    std::shared_ptr<engine::Image> logo_;
    std::shared_ptr<engine::TextField> status_;
    std::shared_ptr<engine::Button> facebookConnectBtn_, emailBtn_;
    std::shared_ptr<engine::TextField> connectText_, orText_;
    engine::ScopedConnection facebookConnection_, emailConnection_;
    std::shared_ptr<TimeoutHelper> timeout_;
    // Every attempt's client stays until the screen goes: a late first reply still counts.
    std::vector<std::unique_ptr<DatabaseHelper>> clients_;
    engine::TimerHandle waitForPush_;
    bool signedIn_ = false;
};

}  // namespace veltrino::app
