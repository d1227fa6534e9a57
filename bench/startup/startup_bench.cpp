// Launch to "InitScreen" offscreen, and one frame of a busy board split into update and draw.
// Prints figures; asserts nothing.
#include "app/Veltrino.h"
#include "app/core/RootClass.h"
#include "app/core/Settings.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/formats/PexParser.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/screens/Stage.h"
#include "engine/sdl/SdlMainLoop.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"
#include "program/Program.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace veltrino;
using Seconds = std::chrono::duration<double>;

// Gives the bench a profile folder of its own under the output directory; other settings keep
// their defaults.
app::Settings benchSettings() {
    app::Settings settings;
    settings.profileDir = std::filesystem::path(VELTRINO_BENCH_OUTPUT_DIR) / "profile";
    return settings;
}

// The whole program as main() builds it: on the offscreen surface, or in a window on the hardware
// renderer when there is a display (what players get).
struct Game {
    // Members are built in declaration order, so the clock must stay above the program, whose
    // constructor is handed it. The references below are bound from the finished program and must
    // stay under it.
    explicit Game(bool windowed = false)
        : program(benchSettings(), VELTRINO_ASSET_DIR, clock, {windowed, 760, 1180}) {}

    engine::SystemClock clock;
    program::Program program;
    app::Veltrino& game = program.game();
    sdl::SdlMainLoop& loop = program.loop();
    engine::FrameLoop& frames = program.frames();
    sdl::SdlScreen& screen = program.screen();
};

// Takes the values by copy because sorting reorders them. The list must not be empty; five runs
// give index 2, the true middle, while an even count gives the upper of the two middle values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each run builds and boots a fresh program, so construction counts towards the time as well as
// loading. The root having a navigator is the sign that the screen is up, and the loop has no
// other way out.
void launchToInitScreen() {
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        Game g;
        g.program.boot();
        // Unpaced: loading and the 0.15 s pause on the real clock are all that is waited for.
        while (g.game.root().navigator() == nullptr) g.loop.step();
        // The time is read while the program still exists, so tearing it down at the end of the
        // pass is not counted.
        runs.push_back(Seconds(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("launch to InitScreen (offscreen, median of 5): %.1f ms, of which the pause is 150 ms\n",
                median(runs) * 1000.0);
}

// Boots the program the normal way, piles the board's pieces onto the overlay layer, then drives
// the juggler and a renderer by hand so that the two costs can be timed apart.
void stressFrame(bool windowed) {
    Game g(windowed);
    g.program.boot();
    while (g.game.root().navigator() == nullptr) g.loop.step();
    // The pieces can be looked up only once the wait above is over; a name the store lacks throws
    // AssetError and ends the bench.
    engine::AssetStore& assets = g.game.root().gameAssets().store();
    engine::Sprite& layer = g.game.stage().overlayLayer();

    // Four columns and four rows, 165 apart: pad 6 falls in column 2, row 1, at (370, 425), and
    // shows "beat7_1", since the picture names count from 1.
    for (int pad = 0; pad < 16; ++pad) {
        auto image =
            std::make_shared<engine::Image>(assets.getTexture("beat" + std::to_string(pad + 1) + "_1"));
        image->setPosition(40.f + static_cast<float>(pad % 4) * 165.f,
                           260.f + static_cast<float>(pad / 4) * 165.f);
        layer.addChild(image);
    }
    // The handlers below hold this list by reference, so it must outlive every juggler step; all
    // of them after this point happen inside this function. It is never empty, because getTextures
    // throws instead, so front() is valid.
    const auto glowFrames = assets.getTextures("buttonGlow");
    for (int glow = 0; glow < 4; ++glow) {
        auto image = std::make_shared<engine::Image>(glowFrames.front());
        image->setPosition(40.f + static_cast<float>(glow) * 165.f, 260.f);
        image->setBlendMode(engine::BlendMode::Add);
        layer.addChild(image);
        // Each glow keeps its own counter inside its mutable lambda. The counter goes up before it
        // is used, so with three frames the pictures run 1, 2, 0, 1, following the first one set
        // above.
        g.frames.juggler().onEnterFrame([image, &glowFrames, frame = std::size_t{0}](double) mutable {
            image->setRegion(glowFrames[++frame % glowFrames.size()]);
        });
    }
    const engine::ParticleDescription glowPex =
        engine::parsePex(g.game.root().gameAssets().buttonGlowPexXML());
    // Four columns and five rows over the pads: emitter 19 sits in column 3, row 4, at (575, 820).
    // All share the description parsed once above.
    for (int i = 0; i < 20; ++i) {
        auto emitter = std::make_shared<engine::ParticleEmitter>(glowPex, assets.getTexture("buttonGlowPex"),
                                                                 static_cast<std::uint32_t>(i));
        emitter->setEmitterPosition(80.f + static_cast<float>(i % 4) * 165.f,
                                    300.f + static_cast<float>(i / 4) * 130.f);
        layer.addChild(emitter);
        // An emitter needs both homes: the layer to be drawn and the juggler to be moved on in
        // time, which is what puts its cost in the update figure.
        g.frames.juggler().add(emitter);
        emitter->start();
    }
    // The stats bar: two name labels, two pictures, six hearts on a band.
    layer.addChild(std::make_shared<engine::Quad>(720.f, 140.f, 0x333333));
    // The second player's half is the first shifted right by 360, so its hearts stand at 470, 520
    // and 570.
    for (int side = 0; side < 2; ++side) {
        auto name = std::make_shared<engine::TextField>(260.f, 50.f, side == 0 ? "Player one" : "Player two",
                                                        g.game.root().gameAssets().RobotoRegularFont(), 36.f,
                                                        0xFFFFFF);
        name->setPosition(110.f + static_cast<float>(side) * 360.f, 20.f);
        layer.addChild(name);
        auto picture = std::make_shared<engine::Quad>(90.f, 90.f, 0x888888);
        picture->setPosition(10.f + static_cast<float>(side) * 360.f, 25.f);
        layer.addChild(picture);
        for (int heart = 0; heart < 3; ++heart) {
            auto image = std::make_shared<engine::Image>(assets.getTexture("heartFull"));
            image->setPosition(110.f + static_cast<float>(side * 360 + heart * 50), 80.f);
            layer.addChild(image);
        }
    }

    engine::Renderer renderer(g.screen.device());
    // The same size as the screen asked for in Game's constructor; change both together.
    const engine::StageViewport viewport = engine::fitStage(760.f, 1180.f);
    constexpr int kFrames = 300;
    double update = 0.0, draw = 0.0;
    // Every pass advances game time by a fixed 1/60 s, however long it really took, so the 300
    // frames always cover five seconds of animation and a slow machine does the same work as a
    // fast one.
    for (int frame = 0; frame < kFrames; ++frame) {
        const auto t0 = std::chrono::steady_clock::now();
        g.frames.juggler().advanceTime(1.0 / 60.0);
        const auto t1 = std::chrono::steady_clock::now();
        renderer.render(g.game.stage(), viewport, g.game.stage().color());
        // Reading a pixel back waits until the renderer has really drawn the frame.
        std::uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(g.screen.device().renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        const auto t2 = std::chrono::steady_clock::now();
        update += Seconds(t1 - t0).count();
        draw += Seconds(t2 - t1).count();
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(g.screen.device().renderer(), &info);
    std::printf("stress frame (16 pads, 4 chain glows, 20 emitters, stats bar; %s renderer, %s, 760x1180):\n",
                info.name, windowed ? "window" : "offscreen");
    // The times are averages over all frames, but the draw call count is the last frame's alone.
    // The share compares update plus draw with 1/60 s: 2 ms together is 12 %.
    std::printf("  update %.3f ms, draw %.3f ms (%d draw calls), %.1f %% of a 60 fps frame\n",
                update / kFrames * 1000.0, draw / kFrames * 1000.0, renderer.lastDrawCalls(),
                (update + draw) / kFrames / (1.0 / 60.0) * 100.0);
}

}  // namespace

// The dummy audio driver has to be chosen before any program starts SDL; the 0 keeps a driver the
// caller has already set in the environment. The context made to look for a display is a
// temporary, gone before the windowed run builds its own program.
int main() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    launchToInitScreen();
    stressFrame(false);
    // Under a display (a desktop, or xvfb-run) the same frame on the window's renderer.
    if (sdl::SdlContext(true).hasDisplay()) stressFrame(true);
    return 0;
}
