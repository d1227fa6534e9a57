/*
 * Declares the settings screen, which holds on to its widgets, signal connections and service
 * clients for as long as it lives. Its handlers capture the screen itself, so the connections are
 * kept as scoped members that end with it.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "app/platform/AlertDialogs.h"
#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/screens/Screen.h"
#include "engine/widgets/TextInput.h"
#include "protocol/amf/Value.h"

namespace veltrino::app {

// Only declared here, while clients_ holds unique_ptrs to it, so the destructor has to be defined
// in the .cpp, where the full type is known.
class DatabaseHelper;
class ProfileStore;

// The username other players find this one by, and the maker's pages.
class SettingsScreen final : public engine::Screen {
public:
    // Label above the field while the store has no username; otherwise that label reads
    // "username".
    static constexpr const char* noUsernamePrompt = "no username set (click here to set one)";

    SettingsScreen(const GameAssets& assets, const GameServiceAccess& gameService,
                   const DeviceServices& device, ProfileStore& store, const OutsideServices& outside,
                   const GameWide& gameWide);
    ~SettingsScreen() override;

    bool onBackKey() override;

protected:
    void initialize() override;
    void build() override;

private:
    void changeUsernameTriggered();
    void updateUsernameCallback(const amf::Value& reply);
    void setEditable(bool editable);
    void moreAppsTriggered();
    void logoutTriggered();

    // These are references, so the objects passed to the constructor have to outlive the screen.
    const GameAssets& assets_;
    const GameServiceAccess& gameService_;
    const DeviceServices& device_;
    ProfileStore& store_;
    const OutsideServices& outside_;
    const GameWide& gameWide_;

    std::shared_ptr<engine::TextInput> usernameField_;
    std::shared_ptr<engine::Button> changeUsernameBtn_;
    std::vector<engine::ScopedConnection> connections_;
    RequestToast loggingOut_;
    // No time-out here: the controls wait for the reply, and every client stays for a late one.
    std::vector<std::unique_ptr<DatabaseHelper>> clients_;
};

}  // namespace veltrino::app
