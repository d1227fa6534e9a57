#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/display/Sprite.h"
#include "engine/text/BitmapFont.h"
#include "engine/time/DelayedCall.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace veltrino::engine {
class Juggler;
class ScreenNavigator;
class Stage;
}  // namespace veltrino::engine

namespace veltrino::app {

class ProgressBar;

// The root of the game's display tree: it builds the fonts, loads the assets behind the progress bar
// and then creates the one screen navigator. Its statics are what every screen shares.
class RootClass : public engine::Sprite {
public:
    // Fixed in the build (CMake options), never changed at run time.
    static constexpr int androidVNumber = VELTRINO_ANDROID_V_NUMBER;
    static constexpr int iOsVNumber = VELTRINO_IOS_V_NUMBER;
    static constexpr bool exhibitionMode = VELTRINO_EXHIBITION_MODE;
    static constexpr int exhibitionModeId = VELTRINO_EXHIBITION_MODE_ID;
    static constexpr bool appPushNotifyDeveopmentMode = VELTRINO_PUSH_DEVELOPMENT_MODE;

    static constexpr std::string_view screen_InitScreen = "InitScreen";
    static constexpr std::string_view screen_IndexScreen = "IndexScreen";
    static constexpr std::string_view screen_SettingsScreen = "SettingsScreen";
    static constexpr std::string_view screen_CoinsScreen = "CoinsScreen";
    static constexpr std::string_view screen_Prepare = "Prepare";
    static constexpr std::string_view screen_GameBoard = "GameBoard";
    static constexpr std::string_view screen_CompleteTurn = "CompleteTurn";
    static constexpr std::string_view screen_LoseLife = "LoseLife";
    static constexpr std::string_view screen_GameOver = "GameOver";
    static constexpr std::string_view screen_AdvanceStage = "AdvanceStage";
    static constexpr std::string_view screen_StartGameFacebookFriends = "StartGameFacebookFriends";
    static constexpr std::string_view screen_EmailCreateOrLogin = "EmailCreateOrLogin";
    static constexpr std::string_view screen_ChooseOpponent = "ChooseOpponent";
    static constexpr std::string_view screen_StartGameUsernames = "StartGameUsernames";
    static constexpr std::string_view screen_HelpScreen = "HelpScreen";

    static constexpr double kPauseAfterLoading = 0.15;

    // `assetDir` holds fonts/ and the textures/ the logo comes from; `juggler` is the app's frame clock.
    RootClass(engine::Stage& stage, engine::Juggler& juggler, std::filesystem::path assetDir);
    ~RootClass() override;

    // Called once when the rendering layer has created this root: keeps the store, builds the fonts,
    // shows the progress bar and starts loading the queue.
    void start(std::unique_ptr<engine::AssetStore> assets);

    // Every progress report of the loading queue.
    void loadingProgressCallback(double ratio);

    // Shared by every screen; valid from start() on (the particle descriptions once loading is done).
    static engine::AssetStore& assets();
    static std::shared_ptr<const engine::BitmapFont> RobotoRegularFont();
    static std::shared_ptr<const engine::BitmapFont> RobotoBoldFont();
    static const std::string& selectedItemPexXML();
    static const std::string& buttonGlowPexXML();
    static const std::string& slidePexXML();
    static const std::string& coinExplosionPexXML();
    static const std::string& flameButtonGlowPexXML();

    [[nodiscard]] ProgressBar* progressBar() const { return progressBar_.get(); }
    [[nodiscard]] engine::ScreenNavigator* navigator() const { return navigator_.get(); }

private:
    void loadingComplete();
    void buildScreens();
    std::shared_ptr<const engine::BitmapFont> loadFont(const std::string& name);

    engine::Stage& stage_;
    engine::Juggler& juggler_;
    std::filesystem::path assetDir_;
    std::unique_ptr<engine::AssetStore> assets_;
    std::shared_ptr<const engine::BitmapFont> regular_, bold_;
    std::shared_ptr<ProgressBar> progressBar_;
    std::shared_ptr<engine::DelayedCall> pause_;
    std::unique_ptr<engine::ScreenNavigator> navigator_;
};

}  // namespace veltrino::app
