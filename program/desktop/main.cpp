// The veltrino program on the desktop: the settings from the command line, the game in a window (or
// offscreen), its loop run until the window closes.
#include "app/core/Settings.h"
#include "program/GameRun.h"
#include "program/TerminationWatch.h"

#include <SDL.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <iostream>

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
    // Offscreen draws the design box at one pixel per unit; the window size is for a window only.
    const program::Program::Surface surface =
        settings.offscreen ? program::Program::Surface{}
                           : program::Program::Surface{true, kWindowWidth, kWindowHeight};
    program::GameRun run(settings, assetDir, surface);
    run.program().loop().addPoller([&] {
        if (signalled) run.program().loop().quit();
    });
    run.program().loop().run();
    return run.exitCode();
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
