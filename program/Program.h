#pragma once

#include "app/Veltrino.h"
#include "app/core/AppServices.h"
#include "app/core/Settings.h"
#include "app/helpers/store/GameLock.h"
#include "app/helpers/store/ProfileStore.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "engine/platform/Platform.h"
#include "engine/screens/Stage.h"
#include "engine/sdl/SdlAssetLoader.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlLinkOpener.h"
#include "engine/sdl/SdlMainLoop.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/sdl/SdlSoundPlayer.h"
#include "engine/time/FrameLoop.h"
#include "engine/widgets/Clipboard.h"
#include "engine/widgets/KeyboardFocus.h"
#include "program/TargetServices.h"
#include "program/services/DesktopPushClient.h"
#include "program/services/HttpImageLoader.h"
#include "program/services/OverlayAlertDialogs.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace veltrino::engine {
class Clock;
}

namespace veltrino::program {

// The profile folder the settings name, or the user's default one.
std::filesystem::path profileFolder(const app::Settings& settings);

// The game on the SDL backend with the target's outside services: the one place where the game and SDL meet.
// Members are made in the order they need each other, the game last, so it goes before anything it
// uses.
class Program {
public:
    // A window of this size when there is a display; otherwise, or with `window` false, an offscreen
    // surface (the design box when no size is given).
    struct Surface {
        bool window = false;
        int width = 0;
        int height = 0;
    };

    Program(const app::Settings& settings, const std::filesystem::path& assetDir, engine::Clock& clock,
            Surface surface, app::Veltrino::Sounds sounds = app::Veltrino::Sounds::AtStart);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Attaches the game, draws the first frame (the splash) and starts the root.
    void boot();

    [[nodiscard]] app::Veltrino& game() { return game_; }
    [[nodiscard]] sdl::SdlMainLoop& loop() { return loop_; }
    [[nodiscard]] engine::FrameLoop& frames() { return frames_; }
    [[nodiscard]] sdl::SdlScreen& screen() { return *screen_; }
    [[nodiscard]] sdl::SdlSoundPlayer& sounds() { return sounds_; }
    [[nodiscard]] engine::SeededRandom& random() { return random_; }
    [[nodiscard]] app::AppServices& services() { return services_; }
    [[nodiscard]] engine::Stage& stage() { return stage_; }
    // The game's two faces, for what the outside services draw; only once the assets are loaded.
    [[nodiscard]] engine::WidgetFonts widgetFonts();

private:
    const app::Settings settings_;  // the screens read the outside addresses here for the whole run
    sdl::SdlContext context_;
    std::unique_ptr<sdl::SdlScreen> screen_;
    sdl::SdlAudioDevice audio_;
    sdl::SdlSoundPlayer sounds_;
    sdl::SdlAssetLoader loader_;
    engine::FrameLoop frames_;
    sdl::SdlMainLoop loop_;
    engine::Stage stage_;
    engine::SeededRandom random_;
    engine::Platform platform_;
    sdl::SdlLinkOpener links_;

    // The one profile record of the run, which every part is handed; replies and timers arrive on
    // this thread through the loop.
    app::ProfileStore store_;
    // Tells the desktop notifier that this profile's game runs, and whether it has the focus.
    app::GameLock gameLock_;
    app::DesktopPushClient* pushClient_ = nullptr;  // made at sign-in, kept by the push helper
    std::vector<engine::ScopedConnection> focusFollowers_;
    app::OverlayAlertDialogs dialogs_;
    std::unique_ptr<TargetServices> target_;  // HTTP and the social service of this target
    app::HttpImageLoader images_;
    engine::WindowClipboard clipboard_;
    engine::KeyboardFocus keyboard_;
    engine::ScopedConnection keyboardFollowsFocus_;
    app::AppServices services_;

    app::Veltrino game_;
};

}  // namespace veltrino::program
