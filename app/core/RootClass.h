#pragma once

#include "app/core/GameAssets.h"
#include "app/model/ScreenNames.h"
#include "engine/assets/AssetStore.h"
#include "engine/display/Sprite.h"
#include "engine/text/BitmapFont.h"
#include "engine/time/DelayedCall.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace veltrino::engine {
class Juggler;
class ScreenNavigator;
class Stage;
}  // namespace veltrino::engine

namespace veltrino::app {

class ProgressBar;
struct AppServices;

// The root of the game's display tree: it builds the fonts, loads the assets behind the progress bar
// and then creates the one screen navigator, handing each screen what it uses.
class RootClass : public engine::Sprite {
public:
    // Fixed in the build (CMake options), never changed at run time.
    static constexpr int androidVNumber = VELTRINO_ANDROID_V_NUMBER;
    static constexpr int iOsVNumber = VELTRINO_IOS_V_NUMBER;
    static constexpr bool exhibitionMode = VELTRINO_EXHIBITION_MODE;
    static constexpr int exhibitionModeId = VELTRINO_EXHIBITION_MODE_ID;
    static constexpr bool appPushNotifyDeveopmentMode = VELTRINO_PUSH_DEVELOPMENT_MODE;

    // The navigator's screen names, offered here as the rest of the game expects them.
    static constexpr std::string_view screen_InitScreen = app::screen_InitScreen;
    static constexpr std::string_view screen_IndexScreen = app::screen_IndexScreen;
    static constexpr std::string_view screen_SettingsScreen = app::screen_SettingsScreen;
    static constexpr std::string_view screen_CoinsScreen = app::screen_CoinsScreen;
    static constexpr std::string_view screen_Prepare = app::screen_Prepare;
    static constexpr std::string_view screen_GameBoard = app::screen_GameBoard;
    static constexpr std::string_view screen_CompleteTurn = app::screen_CompleteTurn;
    static constexpr std::string_view screen_LoseLife = app::screen_LoseLife;
    static constexpr std::string_view screen_GameOver = app::screen_GameOver;
    static constexpr std::string_view screen_AdvanceStage = app::screen_AdvanceStage;
    static constexpr std::string_view screen_StartGameFacebookFriends = app::screen_StartGameFacebookFriends;
    static constexpr std::string_view screen_EmailCreateOrLogin = app::screen_EmailCreateOrLogin;
    static constexpr std::string_view screen_ChooseOpponent = app::screen_ChooseOpponent;
    static constexpr std::string_view screen_StartGameUsernames = app::screen_StartGameUsernames;
    static constexpr std::string_view screen_HelpScreen = app::screen_HelpScreen;

    static constexpr double kPauseAfterLoading = 0.15;

    // `assetDir` holds fonts/ and the textures/ the logo comes from; `juggler` is the app's frame clock;
    // `services` outlive the root.
    RootClass(engine::Stage& stage, engine::Juggler& juggler, std::filesystem::path assetDir,
              AppServices& services);
    ~RootClass() override;

    // Called once when the rendering layer has created this root: keeps the store, builds the fonts,
    // shows the progress bar and starts loading the queue.
    void start(std::unique_ptr<engine::AssetStore> assets);

    [[nodiscard]] AppServices& services() const { return services_; }
    // Valid from start() on (the particle descriptions once loading is done).
    [[nodiscard]] const GameAssets& gameAssets() const;

    // Every progress report of the loading queue.
    void loadingProgressCallback(double ratio);

    [[nodiscard]] ProgressBar* progressBar() const { return progressBar_.get(); }
    [[nodiscard]] engine::ScreenNavigator* navigator() const { return navigator_.get(); }

private:
    void loadingComplete();
    void buildScreens();

    engine::Stage& stage_;
    engine::Juggler& juggler_;
    std::filesystem::path assetDir_;
    AppServices& services_;
    std::unique_ptr<engine::AssetStore> assets_;
    std::optional<GameAssets> gameAssets_;
    std::shared_ptr<ProgressBar> progressBar_;
    std::shared_ptr<engine::DelayedCall> pause_;
    std::unique_ptr<engine::ScreenNavigator> navigator_;
};

}  // namespace veltrino::app
