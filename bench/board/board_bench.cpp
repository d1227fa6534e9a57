// One frame of the board while it plays back a 30-beat sequence of slides, with every pad glow,
// chain glow and the trail alive, split into update and draw, on the headless device and on the
// offscreen software renderer, each against an empty frame; the same with the strobe flashing, with
// the strobe and the flames together, and a frame of the running redemption challenge; then the
// busiest of them against the 60 fps frame budget; the busiest two again in a window, drawn by the
// hardware renderer where there is one; and how long a touch takes to reach the mixer.
// Prints figures and ratios; asserts nothing. `--shots DIR` saves each offscreen frame measured as a
// PNG there, to compare what the player sees before and after a change to the drawing.
#include "app/Screens/gameplay/GameBoard.h"
#include "app/Veltrino.h"
#include "app/core/RootClass.h"
#include "app/managers/gameplay/ButtonGlowManager.h"
#include "app/model/CurrentGameManager.h"
#include "app/objects/gameplay/BoardGeometry.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "tests/support/scenario/Scenario.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace veltrino;
using support::Scenario;
using Game = app::CurrentGameManager;
using Clock = std::chrono::steady_clock;

constexpr int kBeats = 30;
constexpr int kRun = 4;  // pads per slide: the most that light together
constexpr int kFrames = 240;
constexpr double kBudget = 1000.0 / 60.0;  // ms

struct Effects {
    bool strobed = false;
    bool flames = false;
};

// The slowest offscreen frame so far, and where PNGs go (empty: none are saved).
struct Run {
    std::filesystem::path shots;
    double busiest = 0.0;
    std::string busiestName;

    void measured(Scenario& game, Scenario::Backend backend, const std::string& name, double frameMillis) {
        if (backend != Scenario::Backend::Offscreen) return;
        if (!shots.empty()) game.savePng(shots / (name + ".png"));
        if (frameMillis > busiest) {
            busiest = frameMillis;
            busiestName = name;
        }
    }
};

app::BeatRecord record(std::string_view type, int pad, double millis) {
    return {std::string(type), pad, {}, {}, {}, {}, {}, millis};
}

// Runs of four pads, each beat held long enough that a whole run stays lit while it is measured;
// each beat recorded under the strobe, or with the flames, as asked.
app::BeatSequence slides(Effects effects) {
    app::BeatSequence beats{record(app::BeatRecord::typePause, 0, 200)};
    for (int i = 0; i < kBeats; ++i) {
        beats.push_back(
            record(app::BeatRecord::typeBeat, (i * 5) % 16 + 1, i % kRun == kRun - 1 ? 60000 : 150));
        if (effects.strobed) beats.back().bgStyle = std::string(Game::item_StrobeLight);
        if (effects.flames)
            beats.back().glowStyle = std::string(app::ButtonGlowManager::VeltrinoGlowStyle_flameBeats);
        if (i % kRun == kRun - 1) beats.push_back(record(app::BeatRecord::typePause, 0, 200));
    }
    return beats;
}

app::GameBoard& showBoard(Scenario& game, const app::BeatSequence& beats,
                          std::optional<std::string> playItem = std::nullopt) {
    game.startUp();
    Game& state = Game::getInstance();
    state = Game();
    state.beatsData = beats;
    state.currentMaxBeats = kBeats;
    state.lives = 3;
    state.playItemInUse = std::move(playItem);
    state.setCurrentPhase(Game::gamePhase_playWatch);
    state.setOpponentData(app::OpponentData{7, "rival", "", "Rival", "Riv", "", 3});
    game.game().root().navigator()->showScreen(app::RootClass::screen_GameBoard);
    // Slid in, the first phase begun, the first run of four lit; drawn each frame, as the board is
    // built when it is first drawn.
    const int frames = static_cast<int>(2.2 / Scenario::kFrame) + 1;
    for (int frame = 0; frame < frames; ++frame) {
        game.advance(Scenario::kFrame);
        game.draw();
    }
    return dynamic_cast<app::GameBoard&>(*game.game().root().navigator()->activeScreen());
}

double millisPerFrame(const std::function<void()>& work) {
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kFrames;
}

double ofAFrame(double millis) { return millis / kBudget * 100.0; }

void boardFrame(Run& run, Scenario::Backend backend, const char* name, Effects effects) {
    Scenario game(backend);
    app::GameBoard& board = showBoard(game, slides(effects));
    engine::Juggler& juggler = board.juggler();
    const double update = millisPerFrame([&] { juggler.advanceTime(Scenario::kFrame); });
    const double draw = millisPerFrame([&] { game.draw(); });
    std::string shot = "watch";
    if (effects.strobed) shot += "-strobe";
    if (effects.flames) shot += "-flames";
    run.measured(game, backend, shot, update + draw);
    const auto lit = board.glowManager().activeGlows().size();

    // Where the draw goes: the same frame without the particle effects.
    for (const auto& glow : board.glowManager().activeGlows()) glow->setVisible(false);
    if (auto* trail = board.glowManager().slidePex()) trail->setVisible(false);
    const double drawNoParticles = millisPerFrame([&] { game.draw(); });

    engine::Juggler empty;
    const double emptyUpdate = millisPerFrame([&] { empty.advanceTime(Scenario::kFrame); });
    game.stage().screenLayer().setVisible(false);
    const double emptyDraw = millisPerFrame([&] { game.draw(); });
    std::printf("board frame, %s (%zu %s, 4 chain glows, the trail%s):\n", name, lit,
                effects.flames ? "pad flames" : "pad glows", effects.strobed ? ", the strobe" : "");
    std::printf("  update %.3f ms (empty %.4f ms), draw %.3f ms (empty %.3f ms, x%.1f)\n", update,
                emptyUpdate, draw, emptyDraw, draw / emptyDraw);
    std::printf(
        "  draw without the pad glows and the trail %.3f ms: the particles take %.0f %% of the draw\n",
        drawNoParticles, (draw - drawNoParticles) / draw * 100.0);
    std::printf("  update + draw = %.1f %% of a 60 fps frame\n", ofAFrame(update + draw));
}

// The challenge running: every pad under a cover or out, the time and the hits in the corner, the
// ticker playing, hide-and-seek drawing each frame, and a pad lit by a hit.
void challengeFrame(Run& run, Scenario::Backend backend, const char* name) {
    Scenario game(backend);
    app::GameBoard& board = showBoard(
        game, {record(app::BeatRecord::typePause, 0, 100), record(app::BeatRecord::typeBeat, 6, 100)},
        std::string(Game::itemBtn_Redemption));
    game.advance(2.5);  // the replay is open
    game.tap(app::board::padCentre(5));
    game.advance(10.5);
    if (Game::getInstance().currentPhase != Game::gamePhase_playItemRedemption) {
        std::printf("the redemption challenge did not open\n");
        return;
    }
    engine::Juggler& frames = board.juggler();
    const double update = millisPerFrame([&] { frames.advanceTime(Scenario::kFrame); });
    const double draw = millisPerFrame([&] { game.draw(); });
    run.measured(game, backend, "redemption", update + draw);
    std::printf("redemption challenge frame, %s: update %.4f ms (%.3f %% of a 60 fps frame), draw %.3f ms\n",
                name, update, ofAFrame(update), draw);
    std::printf("  update + draw = %.1f %% of a 60 fps frame\n", ofAFrame(update + draw));
}

// A touch is read at the top of a loop iteration and its pad's sound is handed to the mixer in the
// same iteration; from there it waits for at most one mixer buffer.
void touchToMixer() {
    Scenario game;
    app::BeatSequence beats{record(app::BeatRecord::typePause, 0, 100),
                            record(app::BeatRecord::typeBeat, 6, 100)};
    showBoard(game, beats);
    game.advance(2.5);  // the replay is open
    const auto start = Clock::now();
    game.pointer(0, engine::TouchPhase::Began, app::board::padCentre(6));
    const double dispatch = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const bool played =
        !game.sounds().plays().empty() && game.sounds().plays().back().frame == game.frameNumber();

    const sdl::SdlAudioDevice audio;
    const sdl::AudioFormat& format = audio.format();
    const double buffer = 1000.0 * format.bufferFrames / format.frequency;
    std::printf(
        "touch to mixer (%s): dispatch to play %.3f ms, %s; then one %d-frame buffer at %d Hz = %.2f ms\n",
        format.describe().c_str(), dispatch, played ? "in the touch's own frame" : "NOT in the touch's frame",
        format.bufferFrames, format.frequency, buffer);
    std::printf("  at worst a touch waits one 60 fps frame to be read: %.1f ms from finger to mixer output\n",
                1000.0 / 60.0 + dispatch + buffer);
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Run run;
    if (argc == 3 && std::strcmp(argv[1], "--shots") == 0) {
        run.shots = argv[2];
        std::filesystem::create_directories(run.shots);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--shots DIR]\n", argv[0]);
        return 2;
    }
    const char* software = "offscreen software renderer, 760x1180";
    // A hardware renderer takes the frame and draws it later: its figure is the handing over.
    const char* window =
        "window renderer (the hardware one where there is one: the draw handed to it), 760x1180";
    for (const Effects effects : {Effects{}, Effects{true, false}, Effects{true, true}}) {
        boardFrame(run, Scenario::Backend::Headless, "headless device", effects);
        boardFrame(run, Scenario::Backend::Offscreen, software, effects);
    }
    challengeFrame(run, Scenario::Backend::Headless, "headless device");
    challengeFrame(run, Scenario::Backend::Offscreen, software);
    boardFrame(run, Scenario::Backend::Window, window, Effects{true, true});
    challengeFrame(run, Scenario::Backend::Window, window);
    std::printf(
        "busiest frame on the %s: %s, update + draw %.2f ms = x%.2f of the %.1f ms budget of a 60 fps "
        "frame\n",
        software, run.busiestName.c_str(), run.busiest, run.busiest / kBudget, kBudget);
    touchToMixer();
    return 0;
}
