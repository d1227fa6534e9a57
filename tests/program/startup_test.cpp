#include <SDL_mixer.h>
#include "app/Veltrino.h"
#include "app/core/ProgressBar.h"
#include "app/core/RootClass.h"
#include "app/core/Settings.h"
#include "engine/display/Button.h"
#include "engine/display/Quad.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/screens/Stage.h"
#include "engine/sdl/PixelImage.h"
#include "engine/sdl/SdlMainLoop.h"
#include "engine/sdl/SdlSoundPlayer.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"
#include "program/Program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace veltrino::app {
namespace {

namespace fs = std::filesystem;

struct QuietAudio {
    QuietAudio() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

app::Settings testSettings() {
    app::Settings settings;
    settings.profileDir = fs::path(VELTRINO_TEST_OUTPUT_DIR) / "profile";
    return settings;
}

// The real program on an offscreen surface of 760 by 1180 with the built assets, driven frame by frame
// by a manual clock; at that size the fitted box fills the surface.
class Startup : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void frame(double seconds = kFrame) {
        clock.advance(seconds);
        loop.step();
    }
    // Whole frames, then a shorter one for the rest, so the clock moves by exactly `seconds`.
    void frames(double seconds) {
        const auto whole = static_cast<int>(seconds / kFrame + 1e-9);
        for (int i = 0; i < whole; ++i) frame();
        if (const double rest = seconds - whole * kFrame; rest > 1e-9) frame(rest);
    }
    void boot() { program.boot(); }

    QuietAudio quiet;
    engine::ManualClock clock;
    program::Program program{testSettings(), VELTRINO_ASSET_DIR, clock, {false, 760, 1180}};
    sdl::SdlMainLoop& loop = program.loop();
    engine::FrameLoop& frameLoop = program.frames();
    sdl::SdlSoundPlayer& sounds = program.sounds();
    Veltrino& game = program.game();
};

// Share of pixels whose RGB differs from `expected` by more than `tolerance` on any channel.
double differingShare(const sdl::PixelImage& image, int x0, int y0, int x1, int y1,
                      const std::function<std::array<int, 3>(int, int)>& expected, int tolerance) {
    long differing = 0;
    long total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = image.at(x, y);
            const auto want = expected(x, y);
            bool off = false;
            for (int c = 0; c < 3; ++c) off = off || std::abs(p[c] - want[c]) > tolerance;
            differing += off ? 1 : 0;
            ++total;
        }
    }
    return static_cast<double>(differing) / static_cast<double>(total);
}

std::function<std::array<int, 3>(int, int)> plain(std::uint32_t rgb) {
    return [rgb](int, int) {
        return std::array<int, 3>{int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
    };
}

TEST_F(Startup, StepsRunInOrderAndTheScreensWaitForTheEndOfLoading) {
    game.attach();
    loop.setStage(&game.stage());
    EXPECT_EQ(loop.window().backgroundColor(), 0xEFEFEFu);
    const engine::StageViewport& box = game.fittedBox();
    EXPECT_FLOAT_EQ(box.boxWidth, 760.f);
    EXPECT_FLOAT_EQ(box.boxHeight, 1180.f);
    EXPECT_TRUE(loop.window().hasSplash());
    EXPECT_FALSE(frameLoop.juggler().isRunning()) << "the frame clock starts with the root";

    // The splash covers exactly the fitted box: the first frame is the splash picture itself, up to
    // the rounding of the software blit.
    loop.step();
    const sdl::PixelImage splashFrame = loop.screenshot();
    const sdl::PixelImage splash = sdl::loadPng(fs::path(VELTRINO_ASSET_DIR) / "textures" / "splash.png");
    ASSERT_EQ(splash.width, 760);
    const auto splashPixel = [&](int x, int y) {
        const std::uint8_t* p = splash.at(x, y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_LT(differingShare(splashFrame, 0, 0, 760, 1180, splashPixel, 3), 0.001);

    game.rootCreated();
    EXPECT_FALSE(loop.window().hasSplash());
    EXPECT_TRUE(frameLoop.juggler().isRunning());
    ASSERT_NE(game.root().gameAssets().RobotoRegularFont(), nullptr);
    ASSERT_NE(game.root().gameAssets().RobotoBoldFont(), nullptr);
    const ProgressBar* bar = game.root().progressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->x(), (720.f - 175.f) / 2.f);
    EXPECT_FLOAT_EQ(bar->y(), 0.85f * 1184.f);
    EXPECT_EQ(bar->ratio(), 0.0);
    ASSERT_NE(bar->logo(), nullptr);

    // Stray reports are clamped on the bar and start nothing.
    game.root().loadingProgressCallback(1.2);
    EXPECT_EQ(bar->ratio(), 1.0);
    game.root().loadingProgressCallback(-0.5);
    EXPECT_EQ(bar->ratio(), 0.0);
    EXPECT_EQ(bar->bar().scaleX(), 0.f);

    double lastRatio = 0.0;
    int loadingFrames = 0;
    while (game.root().gameAssets().store().isLoading()) {
        frame();
        ASSERT_GE(bar->ratio(), lastRatio) << "progress only grows";
        lastRatio = bar->ratio();
        ASSERT_LT(++loadingFrames, 600) << "loading never ended";
    }
    EXPECT_GT(loadingFrames, 1) << "loading spreads over frames, so the bar moves";
    EXPECT_EQ(bar->ratio(), 1.0);
    EXPECT_EQ(game.root().navigator(), nullptr);

    // 0.15 s on the frame clock after the report of exactly 1.
    frames(0.14);
    EXPECT_EQ(game.root().navigator(), nullptr);
    EXPECT_NE(game.root().progressBar(), nullptr);
    frames(0.011);
    ASSERT_NE(game.root().navigator(), nullptr);
    EXPECT_EQ(game.root().progressBar(), nullptr);
    EXPECT_EQ(game.stage().overlayLayer().numChildren(), 0u) << "the logo went with the bar";
    EXPECT_EQ(game.root().navigator()->activeScreenName(), "InitScreen");
    EXPECT_THAT(game.root().navigator()->history(), ::testing::ElementsAre("InitScreen"));
}

TEST_F(Startup, EveryButtonOfTheGamePlaysClick) {
    boot();
    frames(3.0);
    const engine::TextureRegion face = game.root().gameAssets().store().getTexture("confirmBtn");
    auto button = std::make_shared<engine::Button>(face);
    button->setPosition(300.f, 300.f);
    game.stage().overlayLayer().addChild(button);
    Mix_HaltChannel(-1);
    ASSERT_EQ(Mix_Playing(-1), 0);

    game.stage().touches().onPointer(1, engine::TouchPhase::Began, 320.f, 320.f);
    game.stage().touches().onPointer(1, engine::TouchPhase::Ended, 320.f, 320.f);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the tap played one sound";
}

TEST_F(Startup, EveryScreenIsRegisteredAndThePexDescriptionsAreLoaded) {
    boot();
    while (game.root().gameAssets().store().isLoading()) frame();
    frames(0.2);
    engine::ScreenNavigator* navigator = game.root().navigator();
    ASSERT_NE(navigator, nullptr);
    for (std::string_view name :
         {RootClass::screen_InitScreen, RootClass::screen_IndexScreen, RootClass::screen_SettingsScreen,
          RootClass::screen_CoinsScreen, RootClass::screen_Prepare, RootClass::screen_GameBoard,
          RootClass::screen_CompleteTurn, RootClass::screen_LoseLife, RootClass::screen_GameOver,
          RootClass::screen_AdvanceStage, RootClass::screen_StartGameFacebookFriends,
          RootClass::screen_EmailCreateOrLogin, RootClass::screen_ChooseOpponent,
          RootClass::screen_StartGameUsernames, RootClass::screen_HelpScreen}) {
        EXPECT_TRUE(navigator->hasScreen(name)) << name;
    }
    for (const std::string* pex :
         {&game.root().gameAssets().selectedItemPexXML(), &game.root().gameAssets().buttonGlowPexXML(),
          &game.root().gameAssets().slidePexXML(), &game.root().gameAssets().coinExplosionPexXML(),
          &game.root().gameAssets().flameButtonGlowPexXML()}) {
        EXPECT_THAT(*pex, ::testing::HasSubstr("particleEmitterConfig"));
    }
    EXPECT_TRUE(game.root().gameAssets().store().hasTexture("logo"));
    EXPECT_FALSE(game.root().gameAssets().store().getTextures("buttonGlow").empty());
    EXPECT_TRUE(sounds.hasSound("click"));
}

TEST_F(Startup, TheScreenshotOfInitScreenShowsTheWelcomePageOnThePlainBackground) {
    boot();
    while (game.root().gameAssets().store().isLoading()) frame();
    frames(0.2 + 2.0);  // the pause, then past the welcome page's rise and fade
    const sdl::PixelImage shot = loop.screenshot();
    sdl::savePng(shot, fs::path(VELTRINO_TEST_OUTPUT_DIR) / "initscreen.png");

    // The risen logo sits in a band near the top; below the e-mail button (and where the bar was)
    // is the plain background. Tolerance 2: the software renderer's blending rounds by a level or so.
    EXPECT_LT(differingShare(shot, 0, 900, 760, 1180, plain(0xEFEFEF), 2), 0.0001);
    const double inked = differingShare(shot, 100, 180, 660, 300, plain(0xEFEFEF), 60);
    EXPECT_GT(inked, 0.05);
    EXPECT_LT(inked, 0.8);
}

}  // namespace
}  // namespace veltrino::app
