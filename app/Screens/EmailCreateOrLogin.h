#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "app/platform/AlertDialogs.h"
#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/display/TextField.h"
#include "engine/screens/Screen.h"
#include "engine/time/TimerQueue.h"
#include "engine/widgets/TextInput.h"
#include "protocol/amf/Value.h"

namespace veltrino::app {

class DatabaseHelper;
class ProfileStore;
class TimeoutHelper;

// An account without Facebook: create one with a username, an e-mail address and a password, or
// sign in to an existing one. The password only ever goes to the service.
class EmailCreateOrLogin final : public engine::Screen {
public:
    static const char* const accountCreationError;

    EmailCreateOrLogin(const GameAssets& assets, const GameServiceAccess& gameService,
                       const DeviceServices& device, ProfileStore& store, const OutsideServices& outside,
                       const GameWide& gameWide);
    ~EmailCreateOrLogin() override;

    bool onBackKey() override;

protected:
    void initialize() override;
    void build() override;

private:
    void setMode(bool create);
    void createTriggered();
    void signInTriggered();
    // The e-mail and password checks both modes share; false when one refused.
    bool emailAndPasswordAccepted();
    void setControlsEnabled(bool enabled);
    void startRequest(const std::string& toast);
    void sendRequest();
    void accountCallback(const amf::Value& reply);
    void goBack();

    const GameAssets& assets_;
    const GameServiceAccess& gameService_;
    const DeviceServices& device_;
    ProfileStore& store_;
    const OutsideServices& outside_;
    const GameWide& gameWide_;

    bool createMode_ = true;
    bool creatingAccount = false;
    std::shared_ptr<engine::Button> backBtn_, createBtn_, signInBtn_, existingUserBtn_, createAccountBtn_;
    std::shared_ptr<engine::TextField> heading_;
    std::shared_ptr<engine::TextInput> usernameField_, emailField_, passwordField_;
    std::vector<engine::ScopedConnection> connections_;
    std::shared_ptr<TimeoutHelper> timeout_;
    RequestToast requesting_;
    std::vector<std::unique_ptr<DatabaseHelper>> clients_;
    engine::TimerHandle waitForPush_;
};

}  // namespace veltrino::app
