#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "app/model/GameRecord.h"
#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/display/TextField.h"
#include "engine/screens/Screen.h"
#include "engine/widgets/ListView.h"
#include "protocol/amf/Value.h"

namespace veltrino::app {

class CoinsDisplayObject;
class DatabaseHelper;
class ProfileStore;
class TimeoutHelper;

// The signed-in player's home: every game in one list, ordered by what the player can do with it,
// refreshed whenever the app comes back to the foreground.
class IndexScreen final : public engine::Screen {
public:
    static const char* const updateMessage;

    IndexScreen(const GameAssets& assets, const GameServiceAccess& gameService, const DeviceServices& device,
                ProfileStore& store, const OutsideServices& outside, const GameWide& gameWide);
    ~IndexScreen() override;

    // Sends a check-in through the current client; dropped while one of its check-ins is out.
    void handleRefreshFunctionIndexSide();

protected:
    void initialize() override;
    void build() override;

private:
    void sendCheckIn();
    void checkGamesCallback(const amf::Value& reply);
    void storeCoinState(const amf::Value& accountRows);
    void showGames(const std::vector<GameRecord>& games);
    void checkVersion(const amf::Value& reply);
    void gameSelected();
    void newGameBtnTriggered();
    void settingsBtnTriggered();
    void socialBtnTriggered(const char* network, const std::string& page, const char* demoWhat);
    [[nodiscard]] std::int64_t myUid() const;

    const GameAssets& assets_;
    const GameServiceAccess& gameService_;
    const DeviceServices& device_;
    ProfileStore& store_;
    const OutsideServices& outside_;
    const GameWide& gameWide_;

    std::unique_ptr<DatabaseHelper> db_;
    // Clients replaced by a retry stay until the screen goes: their late replies still count.
    std::vector<std::unique_ptr<DatabaseHelper>> retired_;
    std::shared_ptr<TimeoutHelper> timeout_;
    std::shared_ptr<CoinsDisplayObject> coins_;
    std::shared_ptr<engine::TextField> status_;
    std::shared_ptr<engine::ListView> list_;
    std::vector<GameRecord> games_;  // in list order
    int smileyColorCount = 0;
    bool refreshRegistered_ = false;
    std::vector<engine::ScopedConnection> connections_;
    engine::ScopedConnection newGameConnection_, settingsConnection_;
};

}  // namespace veltrino::app
