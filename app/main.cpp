// The game on the SDL backend: the one place where the game and SDL meet.
#include "app/Veltrino.h"
#include "app/core/AppServices.h"
#include "app/core/RootClass.h"
#include "app/core/Settings.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/store/ProfileDir.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/platform/CurlHttpClient.h"
#include "app/platform/HttpImageLoader.h"
#include "app/platform/JsonLinesAnalyticsService.h"
#include "app/platform/OverlayAlertDialogs.h"
#include "engine/sdl/PixelImage.h"
#include "engine/sdl/SdlAssetLoader.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlMainLoop.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/sdl/SdlSoundPlayer.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"
#include "engine/widgets/Clipboard.h"
#include "engine/widgets/KeyboardFocus.h"

#include <SDL.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {

using namespace veltrino;

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 888;

// The folder of the running program, or an empty path when SDL cannot tell. SDL hands over a
// string the caller must free, so it is copied into the path first; freeing null does nothing.
std::filesystem::path binaryDir() {
    char* base = SDL_GetBasePath();
    std::filesystem::path dir = base != nullptr ? base : "";
    SDL_free(base);
    return dir;
}

// Builds the whole program as locals, in order of dependency. They are destroyed in reverse, so an
// object may keep references to those declared above it; moving a declaration can break that.
int run(const app::Settings& settings) {
    const std::filesystem::path assetDir =
        app::findAssetFolder(settings.assetsDir, binaryDir(), VELTRINO_ASSET_DIR);

    // Gets true for a windowed run. When hasDisplay() then reports false, the screen below is an
    // offscreen one all the same.
    sdl::SdlContext context(!settings.offscreen);
    // Offscreen draws the design box at one pixel per unit.
    auto screen = settings.offscreen || !context.hasDisplay()
                      ? sdl::SdlScreen::offscreen(static_cast<int>(engine::kDesignWidth),
                                                  static_cast<int>(engine::kDesignHeight))
                      : sdl::SdlScreen::window("Veltrino", kWindowWidth, kWindowHeight);
    sdl::SdlAudioDevice audio;
    sdl::SdlSoundPlayer sounds;
    // Works on the screen's device, so the screen has to be made first and destroyed last.
    sdl::SdlAssetLoader loader(screen->device(), sounds);
    engine::SystemClock clock;
    engine::FrameLoop frames(clock);
    sdl::SdlMainLoop loop(*screen, frames);

    app::Veltrino game({loop.window(), loader, sounds, frames}, assetDir);
    game.attach();

    // The services every screen shares; replies and timers arrive on this thread through the loop.
    const std::filesystem::path profileDir =
        settings.profileDir.empty() ? app::defaultProfileDir() : settings.profileDir;
    // A reference to the process-wide record of this folder, not a local: it outlives run(). The
    // analytics service below is given the same folder.
    app::ProfileStore& store = app::ProfileStore::open(profileDir);
    app::CurlHttpClient http;
    // The lambda holds a reference to `http`, which is destroyed before `loop`; the loop must not
    // be stepped once `http` has gone.
    loop.addPoller([&http] { http.poll(); });
    // An empty setting becomes nullopt, not a collector with an empty address.
    const auto collector = settings.analyticsCollector.empty()
                               ? std::nullopt
                               : std::optional(app::AnalyticsCollector{http, settings.analyticsCollector});
    app::AnalyticsHelper::getInstance().useService(
        std::make_shared<app::JsonLinesAnalyticsService>(profileDir, clock, collector),
        settings.analyticsTrackingId);
    app::HttpImageLoader images(http, loader, frames.timers());
    app::OverlayAlertDialogs dialogs(
        game.stage(), frames.juggler(),
        [] {
            // Passed as a function, so the fonts are looked up when it is called and not while the
            // dialogs are being built.
            return engine::WidgetFonts{app::RootClass::RobotoRegularFont(), app::RootClass::RobotoBoldFont()};
        },
        engine::Platform{SDL_GetPlatform()});
    engine::WindowClipboard clipboard(loop.window());
    engine::KeyboardFocus keyboard(game.stage(), &clipboard);
    // Needs a name to last through run(): a temporary would be destroyed at the end of this
    // statement. Declared after `keyboard` and `loop`, it goes before both.
    const engine::ScopedConnection keyboardFollowsFocus = keyboard.changed().connect(
        [&loop](engine::TextInputListener* focused) { loop.window().setTextInputListener(focused); });
    app::AppServices services{clock,
                              frames.timers(),
                              http,
                              images,
                              store,
                              dialogs,
                              keyboard,
                              settings.gateway,
                              app::RootClass::appPushNotifyDeveopmentMode};
    // The order counts from here: the root gets its services, the loop gets its stage, one frame
    // is stepped, and then rootCreated() runs with the services in place and a frame already
    // drawn.
    game.root().setServices(services);
    loop.setStage(&game.stage());
    loop.step();  // the first frame, with the splash
    game.rootCreated();

    if (!settings.screenshotFile.empty()) {
        // Set up before run() blocks, so the timer fires from inside the loop; capturing locals by
        // reference works because run() has not returned by then. The picture is saved before the
        // loop is told to quit.
        frames.timers().start(settings.screenshotAt, [&] {
            sdl::savePng(loop.screenshot(), settings.screenshotFile);
            loop.quit();
        });
    }
    // Blocks until the loop is told to quit.
    loop.run();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const app::CommandLine commandLine = app::parseCommandLine({argv, argv + argc});
    // No settings means the command line already settled the outcome, so its own exit code is
    // returned and nothing is started.
    if (!commandLine.settings) return commandLine.exitCode;
    // A standard exception from start-up or from the loop unwinds the locals of run(), then
    // becomes one line on stderr and exit code 1.
    try {
        return run(*commandLine.settings);
    } catch (const std::exception& error) {
        std::cerr << "veltrino: " << error.what() << '\n';
        return 1;
    }
}
