/*
 * Drives the game one frame at a time: SDL events first, then the pollers, the frame tick, drawing
 * and presenting. It is also the translator's listener, passing pointers, wheel turns and the back
 * key to the current stage, if there is one. Leaving the foreground stops the juggler and cancels
 * touches; returning starts the juggler again.
 */
#include "engine/sdl/SdlMainLoop.h"

#include "engine/core/StageViewport.h"
#include "engine/screens/Stage.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/time/FrameLoop.h"
#include "engine/widgets/Scroller.h"

#include <SDL.h>

namespace veltrino::sdl {

namespace {

// Paces the loop only when the screen has no vsync.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Worked out from the current output size at each call, so drawing and input use the same mapping,
// also after a resize.
engine::StageViewport viewportOf(const SdlScreen& screen) {
    const auto& device = screen.device();
    return engine::fitStage(static_cast<float>(device.outputWidth()),
                            static_cast<float>(device.outputHeight()));
}

}  // namespace

// The lambdas keep a reference to the screen, which must outlive the loop.
SdlMainLoop::SdlMainLoop(SdlScreen& screen, engine::FrameLoop& frames)
    : screen_(screen),
      frames_(frames),
      events_(
          *this,
          [&screen] {
              SdlEventTranslator::Sizes sizes{};
              screen.windowSize(sizes.windowWidth, sizes.windowHeight);
              sizes.outputWidth = screen.device().outputWidth();
              sizes.outputHeight = screen.device().outputHeight();
              return sizes;
          },
          [&screen](engine::Point pixels) { return viewportOf(screen).toStage(pixels); }),
      window_(screen, events_),
      renderer_(screen.device()),
      overlay_(screen.device()) {}

void SdlMainLoop::addPoller(std::function<void()> poller) { pollers_.push_back(std::move(poller)); }

// Input and pollers come before the tick, so what they change can show in the same frame.
void SdlMainLoop::step() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) events_.translate(event);
    for (std::size_t i = 0; i < pollers_.size(); ++i) pollers_[i]();  // a poller may add another
    frames_.tick();
    draw();
    screen_.present();
}

void SdlMainLoop::run() {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    while (running_) {
        step();
        if (screen_.hasVsync()) continue;
        // The deadline moves on by a fixed step from the last deadline, not from now, so small
        // delays do not add up. At 1,000,000,000 counts a second, a step is 16,666,666.
        next += static_cast<Uint64>(kFrameSeconds * static_cast<double>(frequency));
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) {
            // Whole milliseconds, rounded down: with 5.7 ms left it waits 5.
            SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
        } else {
            next = now;  // late: do not rush to catch up
        }
    }
}

// Draws afresh because the renderer's content is not dependable once a frame has been presented;
// nothing is presented here.
PixelImage SdlMainLoop::screenshot() {
    draw();
    return readPixels(screen_.device().renderer());
}

void SdlMainLoop::draw() {
    auto& device = screen_.device();
    const engine::StageViewport viewport = viewportOf(screen_);
    if (stage_ != nullptr) {
        renderer_.render(*stage_, viewport, stage_->color());
    } else {
        device.beginFrame(window_.backgroundColor());
        device.endFrame();
    }
    // Last, so that it lies over the stage or the plain background.
    window_.drawOverlay(overlay_, viewport);
}

void SdlMainLoop::pointer(int id, engine::TouchPhase phase, engine::Point stage) {
    if (stage_ != nullptr) stage_->touches().onPointer(id, phase, stage.x, stage.y);
}

void SdlMainLoop::wheel(engine::Point stage, float notches) {
    if (stage_ != nullptr) engine::dispatchWheel(*stage_, stage, notches);
}

void SdlMainLoop::backKey() {
    // Nobody swallowed it: the platform's own handling, which leaves the game.
    if (stage_ == nullptr || !stage_->backKey().dispatch()) running_ = false;
}

void SdlMainLoop::activation(bool active) {
    // Repeated reports of the same state end here, so start and stop stay paired.
    if (active == activation_.isActive()) return;
    if (active) {
        // The juggler starts before the state turns active and stops after it turns inactive, so
        // whatever setActive calls finds it started both times.
        frames_.juggler().start();
        activation_.setActive(true);
    } else {
        activation_.setActive(false);
        frames_.juggler().stop();
        // The release of a finger held now may never arrive, which would leave its touch hanging.
        if (stage_ != nullptr) stage_->touches().cancelAll();
    }
}

}  // namespace veltrino::sdl
