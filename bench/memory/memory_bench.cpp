// The whole program offscreen, as main() builds it, and its peak memory on each screen: from launch
// through the welcome page, the board playing back a 30-beat sequence, and the welcome page again
// after the board has gone. Beside each peak, what the decoded sounds and the textures take at the
// end of the screen. Prints figures; asserts nothing.
#include "app/Veltrino.h"
#include "app/core/RootClass.h"
#include "app/core/Settings.h"
#include "app/model/CurrentGameManager.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/sdl/SdlMainLoop.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/sdl/SdlSoundPlayer.h"
#include "engine/time/Clock.h"
#include "program/Program.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace veltrino;
using Game = app::CurrentGameManager;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBeats = 30;

double megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// A line of /proc/self/status in kB ("VmHWM", the peak resident size; "VmRSS", the size now), in MB.
double statusMegabytes(std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':')
            return std::strtod(line.c_str() + key.size() + 1, nullptr) / 1024.0;
    }
    return 0.0;
}

// From here the peak is measured anew.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

app::Settings benchSettings() {
    app::Settings settings;
    settings.profileDir = std::filesystem::path(VELTRINO_BENCH_OUTPUT_DIR) / "profile";
    // Nothing answers on the discard port: a screen that calls the service hears at once that it failed.
    settings.gateway = "http://127.0.0.1:9/serverService/gateway.php/";
    return settings;
}

struct Run {
    engine::ManualClock clock;
    program::Program program{benchSettings(), VELTRINO_ASSET_DIR, clock, {false, 760, 1180}};

    void frames(double seconds) {
        const auto count = std::lround(seconds / kFrame);
        for (long frame = 0; frame < count; ++frame) {
            clock.advance(kFrame);
            program.loop().step();
        }
    }

    void report(const char* screen) {
        const sdl::SdlRenderDevice& device = program.screen().device();
        const sdl::SdlSoundPlayer& sounds = program.sounds();
        std::printf(
            "%-44s peak %6.1f MB, now %6.1f MB; sounds %5.1f MB (%d decoded), textures %5.1f MB, "
            "scaled copies %4.1f MB\n",
            screen, statusMegabytes("VmHWM"), statusMegabytes("VmRSS"), megabytes(sounds.decodedBytes()),
            sounds.decodedCount(), megabytes(device.textureBytes()), megabytes(device.scaledCopyBytes()));
    }
};

app::BeatRecord beat(std::string_view type, int pad, double millis) {
    return {std::string(type), pad, {}, {}, {}, {}, {}, millis};
}

void showBoard(engine::ScreenNavigator& navigator) {
    Game& state = Game::getInstance();
    state = Game();
    app::BeatSequence beats{beat(app::BeatRecord::typePause, 0, 200)};
    for (int i = 0; i < kBeats; ++i) beats.push_back(beat(app::BeatRecord::typeBeat, (i * 5) % 16 + 1, 150));
    state.beatsData = beats;
    state.currentMaxBeats = kBeats;
    state.lives = 3;
    state.setCurrentPhase(Game::gamePhase_playWatch);
    state.setOpponentData(app::OpponentData{7, "rival", "", "Rival", "Riv", "", 3});
    navigator.showScreen(app::RootClass::screen_GameBoard);
}

}  // namespace

int main() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::printf("peak resident memory per screen (offscreen, software renderer, 760x1180):\n");
    Run run;
    run.program.boot();
    while (run.program.game().root().navigator() == nullptr ||
           run.program.game().root().gameAssets().store().isLoading())
        run.frames(kFrame);
    run.frames(3.0);  // the welcome page rises and fades in
    run.report("launch to the welcome page (InitScreen)");

    engine::ScreenNavigator& navigator = *run.program.game().root().navigator();
    resetPeak();
    showBoard(navigator);
    run.frames(12.0);  // slid in, the 30 beats played back with their sounds and glows
    run.report("the board playing back 30 beats (GameBoard)");

    resetPeak();
    navigator.showScreen(app::RootClass::screen_InitScreen);
    run.frames(3.0);
    run.report("the welcome page after the board");
    return 0;
}
