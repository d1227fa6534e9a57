/*
 * Declares the username search screen, which takes one name, looks it up and moves on to a new
 * game. The widgets and the helper are shared pointers since the screen tree holds them too, while
 * the service clients belong to this screen alone.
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

class DatabaseHelper;
class ProfileStore;
class TimeoutHelper;

// A new game against the player whose username this one typed.
class StartGameUsernames final : public engine::Screen {
public:
    // Passed to the text field as its length limit; the lower limit is checked when the search is
    // triggered.
    static constexpr std::size_t searchLimit = 30;

    StartGameUsernames(const GameAssets& assets, const GameServiceAccess& gameService,
                       const DeviceServices& device, ProfileStore& store, const OutsideServices& outside,
                       const GameWide& gameWide);
    ~StartGameUsernames() override;

    bool onBackKey() override;

protected:
    void initialize() override;
    void build() override;

private:
    void searchTriggered();
    void sendSearch();
    void searchCallback(const amf::Value& reply);
    void setEditable(bool editable);

    // The references are kept, not copied, so what they refer to must outlive the screen.
    const GameAssets& assets_;
    const GameServiceAccess& gameService_;
    const DeviceServices& device_;
    ProfileStore& store_;
    const OutsideServices& outside_;
    const GameWide& gameWide_;

    std::shared_ptr<engine::TextInput> searchField_;
    std::shared_ptr<engine::Button> searchBtn_;
    std::vector<engine::ScopedConnection> connections_;
    // Null until the first search that passes the checks; replaced by each later one.
    std::shared_ptr<TimeoutHelper> timeout_;
    RequestToast searching_;
    std::vector<std::unique_ptr<DatabaseHelper>> clients_;
};

}  // namespace veltrino::app
