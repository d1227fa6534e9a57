// The veltrino program: the settings, the desktop services and the game on the SDL backend.
#include "app/core/Settings.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/platform/JsonLinesAnalyticsService.h"
#include "engine/sdl/PixelImage.h"
#include "engine/time/Clock.h"
#include "program/DesktopCoins.h"
#include "program/Program.h"
#include "program/ScriptedRun.h"
#include "program/TerminationWatch.h"

#include <SDL.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {

using namespace veltrino;

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 888;

std::filesystem::path binaryDir() {
    char* base = SDL_GetBasePath();
    std::filesystem::path dir = base != nullptr ? base : "";
    SDL_free(base);
    return dir;
}

int run(const app::Settings& settings, const std::atomic<bool>& signalled) {
    const std::filesystem::path assetDir =
        app::findAssetFolder(settings.assetsDir, binaryDir(), VELTRINO_ASSET_DIR);
    engine::SystemClock clock;
    // Offscreen draws the design box at one pixel per unit; the window size is for a window only.
    const program::Program::Surface surface =
        settings.offscreen ? program::Program::Surface{}
                           : program::Program::Surface{true, kWindowWidth, kWindowHeight};
    program::Program program(settings, assetDir, clock, surface);

    app::HttpClient& http = program.services().outside.http;
    const auto collector = settings.analyticsCollector.empty()
                               ? std::nullopt
                               : std::optional(app::AnalyticsCollector{http, settings.analyticsCollector});
    app::AnalyticsHelper::getInstance().useService(
        std::make_shared<app::JsonLinesAnalyticsService>(program::profileFolder(settings), clock, collector),
        settings.analyticsTrackingId);
    const program::DesktopCoins coins(program, settings);

    // Read before anything shows, so a malformed script stops the run at once. Offscreen nobody could
    // close the program, so the script's end ends it.
    std::optional<program::ScriptedRun> script;
    if (!settings.scriptFile.empty()) script.emplace(program, clock, settings.scriptFile, settings.offscreen);
    program.boot();
    program.loop().addPoller([&] {
        if (signalled) program.loop().quit();
    });
    if (!settings.screenshotFile.empty()) {
        program.frames().timers().start(settings.screenshotAt, [&] {
            sdl::savePng(program.loop().screenshot(), settings.screenshotFile);
            program.loop().quit();
        });
    }
    program.loop().run();
    if (const auto failure = script ? script->failure() : std::nullopt) {
        std::cerr << "veltrino: " << *failure << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const app::CommandLine commandLine = app::parseCommandLine({argv, argv + argc});
    if (!commandLine.settings) return commandLine.exitCode;
    // Over the whole run, shutting down included: a signal quits the loop as closing the window does.
    std::atomic<bool> signalled{false};
    const program::TerminationWatch termination([&signalled] { signalled = true; });
    try {
        return run(*commandLine.settings, signalled);
    } catch (const std::exception& error) {
        std::cerr << "veltrino: " << error.what() << '\n';
        return 1;
    }
}
