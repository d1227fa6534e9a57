#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/core/AppServices.h"
#include "app/platform/AlertDialogs.h"
#include "engine/core/Point.h"
#include "engine/core/Signal.h"
#include "engine/display/Sprite.h"

namespace veltrino::engine {
class Button;
class Image;
class Juggler;
class TextField;
}  // namespace veltrino::engine

namespace veltrino::app {

class AnalyticsHelper;
class CurrentGameManager;
class GameAssets;
class ProfileStore;

// The two players of the current game along the bottom of the board and the turn-flow screens:
// picture, name and hearts, the player on the left and the opponent on the right. A tap on the
// opponent's picture offers a post on their wall.
class PlayerStatsObject : public engine::Sprite {
public:
    static constexpr float kTop = 1034.f;
    static constexpr float kPictureSide = 100.f;
    static constexpr float kFrameSide = 110.f;
    static constexpr engine::Point kPlayerPicture{75.f, 1105.f};
    static constexpr engine::Point kOpponentPicture{645.f, 1105.f};

    struct Player {
        std::string name;
        std::string imgUrl;
        int lives = 0;
    };
    // What the widget reaches; `outside.facebook` is null on a device without Facebook.
    struct Uses {
        const GameAssets& assets;
        OutsideServices outside;
        engine::Juggler& juggler;
        AnalyticsHelper& analytics;
        const CurrentGameManager& game;
    };

    PlayerStatsObject(const Uses& uses, const Player& p1, const Player& p2);
    ~PlayerStatsObject() override;

    // Both players as every screen shows them: the profile's name (or username) and picture with
    // `p1Lives`, the opponent's with their lives; a name left empty falls back to the username.
    [[nodiscard]] static std::pair<Player, Player> players(const ProfileStore& store,
                                                           const CurrentGameManager& game, int p1Lives);
    // The bar of those two players.
    [[nodiscard]] static std::shared_ptr<PlayerStatsObject> forCurrentGame(const Uses& uses,
                                                                           const ProfileStore& store,
                                                                           int p1Lives);

    void updateLives(int lives);
    // A heart pulses over the player's picture, the row shows the state's lives, and a second later
    // `callBack` runs, once.
    void addHeart(std::function<void()> callBack);
    void destroy();

private:
    void buildSide(const Player& player, bool opponent);
    void drawHearts(std::array<std::shared_ptr<engine::Image>, 3>& row, int lives) const;
    void postOnOpponentsWall();

    Uses uses_;
    std::array<std::shared_ptr<engine::Image>, 3> p1Hearts_, p2Hearts_;
    std::shared_ptr<engine::Button> opponentTap_;
    engine::ScopedConnection opponentTapListening_;
    RequestToast loadingMessage_;
};

}  // namespace veltrino::app
