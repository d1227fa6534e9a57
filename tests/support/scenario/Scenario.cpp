/*
 * Builds the whole game on fakes and moves it by hand. The constructor picks a render device and a
 * loader for the backend, then layers renderer, services, game and input target on top of them.
 * After boot(), time passes only through frame(), which moves the manual clock, delivers the
 * fakes' answers and ticks the frame loop. Taps, keys and scripts go through the same target
 * object, which also reports back when the game is left. Waiting loops measure their limits on the
 * manual clock, not in real time.
 */
#include "tests/support/scenario/Scenario.h"

#include "app/Veltrino.h"
#include "app/core/GameScriptTarget.h"
#include "app/core/RootClass.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/push/PushNotificationHelper.h"
#include "app/model/CurrentGameManager.h"
#include "engine/core/StageViewport.h"
#include "engine/display/Image.h"
#include "engine/render/HeadlessRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/script/ScriptRunner.h"
#include "engine/sdl/PixelImage.h"
#include "engine/sdl/SdlAssetLoader.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/sdl/SdlSoundPlayer.h"
#include "tests/support/scenario/HeadlessAssetLoader.h"

#include <stdexcept>

namespace veltrino::support {
namespace {

constexpr int kWidth = static_cast<int>(engine::kDesignWidth);
constexpr int kHeight = static_cast<int>(engine::kDesignHeight);

// Pictures with real pixels from the SDL backend; sounds only as names for the recorder.
class OffscreenLoader final : public engine::AssetLoader {
public:
    OffscreenLoader(engine::AssetLoader& pictures, RecordingSoundPlayer& sounds)
        : pictures_(pictures), sounds_(sounds) {}

    std::shared_ptr<engine::Texture> loadTexture(const std::filesystem::path& png) override {
        return pictures_.loadTexture(png);
    }
    std::shared_ptr<engine::Texture> textureFromBytes(std::span<const std::uint8_t> bytes,
                                                      const std::string& source) override {
        return pictures_.textureFromBytes(bytes, source);
    }
    // The path is dropped, so no sound file is opened; the name alone makes the sound playable on
    // the recorder.
    void loadSound(const std::string& name, const std::filesystem::path& /*wav*/) override {
        sounds_.addSound(name);
    }

private:
    // Neither is owned. The scenario declares offscreen_ and sounds_ before loader_, so both
    // outlive this loader.
    engine::AssetLoader& pictures_;
    RecordingSoundPlayer& sounds_;
};

}  // namespace

// The SDL side of a scenario that draws real pixels. Member order matters: the context comes up
// before the screen, and `pictures` is built from the screen's device and `silent`, so it must
// stay last. Destruction runs the other way round.
struct Scenario::Offscreen {
    explicit Offscreen(bool window)
        : context(window),
          screen(window ? sdl::SdlScreen::window("scenario", kWidth, kHeight)
                        : sdl::SdlScreen::offscreen(kWidth, kHeight)) {}

    sdl::SdlContext context;
    std::unique_ptr<sdl::SdlScreen> screen;
    sdl::SdlSoundPlayer silent;  // the SDL loader's, never played: the scenario's sounds are recorded
    sdl::SdlAssetLoader pictures{screen->device(), silent};
};

// What a script or a test's touch reaches: the game itself, as the program's own target does.
class Scenario::Target final : public app::GameScriptTarget {
public:
    // Dereferences game_, so the scenario may create its target only after the game.
    Target(Scenario& scenario) : GameScriptTarget(*scenario.game_, scenario.keyboard_), scenario_(scenario) {}

    void saveScreenshot(const std::filesystem::path& file) override { scenario_.savePng(file); }
    void quit() override { scenario_.left_ = true; }

protected:
    void backKeyNotTaken() override { scenario_.left_ = true; }

private:
    Scenario& scenario_;
};

// The order of steps is fixed by what each one dereferences: the renderer needs device_, the image
// loader needs loader_, the game needs services_, and the target needs game_. device_ is only a
// view into offscreen_ or headlessDevice_, whichever of the two was made; the other stays null.
Scenario::Scenario(Backend backend) : backend_(backend) {
    if (backend != Backend::Headless) {
        offscreen_ = std::make_unique<Offscreen>(backend == Backend::Window);
        device_ = &offscreen_->screen->device();
        loader_ = std::make_unique<OffscreenLoader>(offscreen_->pictures, sounds_);
    } else {
        headlessDevice_ = std::make_unique<engine::HeadlessRenderDevice>(kWidth, kHeight);
        device_ = headlessDevice_.get();
        loader_ = std::make_unique<HeadlessAssetLoader>(
            *device_, [this](std::string name) { sounds_.addSound(std::move(name)); });
    }
    renderer_ = std::make_unique<engine::Renderer>(*device_);
    images_ = std::make_unique<app::HttpImageLoader>(service_, *loader_, frames_.timers());
    services_ = std::make_unique<app::AppServices>(app::AppServices{
        {{service_, store_, kGateway, false}, frames_.timers(), dialogs_},
        {clock_, frames_.timers(), keyboard_, window_, sounds_, activation_, random_, platform_},
        store_,
        {service_, *images_, dialogs_, links_, settings_, &facebook_},
        {app::CurrentGameManager::getInstance(), app::AdsPurchasesHelper::getInstance(),
         app::AnalyticsHelper::getInstance(), app::PushNotificationHelper::getInstance()}});
    game_ = std::make_unique<app::Veltrino>(
        app::Veltrino::Platform{window_, *loader_, sounds_, frames_, stage_}, VELTRINO_ASSET_DIR, *services_);
    target_ = std::make_unique<Target>(*this);
}

// Defined here because the header only forward-declares Target, Offscreen, Renderer and Veltrino,
// and unique_ptr needs the complete types to delete them.
Scenario::~Scenario() = default;

// Meant to be called once: the flag set here is read by startUp() alone, and boot() itself does
// not check it.
void Scenario::boot() {
    booted_ = true;
    game_->attach();
    draw();
    game_->rootCreated();
}

void Scenario::startUp(double limitSeconds) {
    if (!booted_) boot();
    const double until = clock_.nowSeconds() + limitSeconds;
    for (;;) {
        const engine::ScreenNavigator* navigator = game_->root().navigator();
        // A navigator can exist before it has a screen, and a screen has its name while still
        // sliding in, so all three conditions must hold. They are tested before the first frame,
        // so a scenario already settled returns without moving the clock.
        if (navigator != nullptr && !navigator->activeScreenName().empty() && !navigator->isTransitioning())
            return;
        if (clock_.nowSeconds() >= until) throw std::runtime_error("no screen was shown after start-up");
        frame(kFrame);
    }
}

// One turn of the loop. The number goes up first so that sounds started in this turn carry it, and
// the clock moves before anything reads it. Service answers arrive before the tick, so the game
// can act on them in the same frame. Only the headless backend draws here; the others draw on
// request.
void Scenario::frame(double seconds) {
    sounds_.setFrame(++frameNumber_);
    clock_.advance(seconds);
    service_.poll();
    facebook_.answerAll();
    frames_.tick();
    if (backend_ == Backend::Headless) draw();
}

void Scenario::draw() { renderer_->render(stage_, engine::fitStage(kWidth, kHeight), stage_.color()); }

void Scenario::advance(double seconds) {
    // The tolerance absorbs rounding left by repeated subtraction, which could otherwise add a
    // tiny extra frame. For 0.04 s there are two frames of 1/60 s and a last one of about 0.0067
    // s. Zero or less runs no frame.
    while (seconds > kFrame + 1e-9) {
        frame(kFrame);
        seconds -= kFrame;
    }
    if (seconds > 1e-9) frame(seconds);
}

// Both phases arrive without a frame in between, so the clock stands still during a tap.
void Scenario::tap(engine::Point at) {
    target_->pointer(engine::TouchPhase::Began, at);
    target_->pointer(engine::TouchPhase::Ended, at);
}

void Scenario::drag(engine::Point from, engine::Point to, double seconds) {
    engine::ScriptRunner runner({{0, engine::script::Drag{from, to, seconds}}}, *target_, clock_);
    // The first update comes before any frame, so the drag starts at the current time instead of
    // one frame late.
    runner.update();
    while (!runner.finished()) {
        frame(kFrame);
        runner.update();
    }
}

void Scenario::pointer(int id, engine::TouchPhase phase, engine::Point at) {
    // Bypasses the target and its single pointer, so several ids can be down at once while the
    // test runs frames between phases.
    stage_.touches().onPointer(id, phase, at.x, at.y);
}

void Scenario::back() { target_->backKey(); }

void Scenario::type(std::string_view utf8) { target_->typeText(utf8); }

void Scenario::play(std::string_view script, double limitSeconds) {
    engine::ScriptRunner runner(engine::parseScript(script), *target_, clock_);
    const double until = clock_.nowSeconds() + limitSeconds;
    runner.update();
    // Leaving the game also ends the loop, since a script that quits may have steps left. left_ is
    // not reset, so a later play() on the same scenario gets only the first update.
    while (!runner.finished() && !left_ && clock_.nowSeconds() < until) {
        frame(kFrame);
        runner.update();
    }
    // Checked before the time limit, so a failed step is reported as itself and not as a timeout.
    if (runner.failure()) throw *runner.failure();
    if (!runner.finished() && !left_) throw std::runtime_error("the script did not end in time");
}

std::string Scenario::screenName() const { return target_->currentScreen(); }

std::optional<Scenario::Seen> Scenario::see(std::string_view name) {
    const auto shown = target_->shownObject(name);
    if (!shown) return std::nullopt;
    // The cast gives null for an object that is not an image, which makes `picture` false.
    return Seen{std::string(name), shown->box, shown->text,
                dynamic_cast<const engine::Image*>(stage_.findShown(name)) != nullptr};
}

std::string Scenario::labelText(std::string_view name) {
    const auto seen = see(name);
    // An object that is visible but carries no text, such as a picture, throws as well.
    if (!seen || !seen->text) throw std::logic_error("no visible label \"" + std::string(name) + "\"");
    return *seen->text;
}

void Scenario::savePng(const std::filesystem::path& file) {
    if (!offscreen_) throw std::logic_error("a headless scenario has no pixels: make it Backend::Offscreen");
    // Frames do not draw by themselves on this backend, so without this the file would show
    // whatever was drawn last.
    draw();
    sdl::savePng(sdl::readPixels(offscreen_->screen->device().renderer()), file);
}

}  // namespace veltrino::support
