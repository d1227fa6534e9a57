#pragma once

#include "engine/platform/AppActivation.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/PixelImage.h"
#include "engine/sdl/SdlEventTranslator.h"
#include "engine/sdl/SdlNativeWindow.h"

#include <functional>
#include <vector>

namespace veltrino::engine {
class FrameLoop;
class Stage;
}  // namespace veltrino::engine

namespace veltrino::sdl {

class SdlScreen;

// The one loop of the game. Each iteration: SDL events, the registered pollers, due timers and the
// frame clock (held while the app is inactive), drawing, presenting; paced to 60 frames a second
// when the screen has no vsync.
class SdlMainLoop final : private SdlEventListener {
public:
    SdlMainLoop(SdlScreen& screen, engine::FrameLoop& frames);

    [[nodiscard]] SdlNativeWindow& window() { return window_; }
    [[nodiscard]] SdlEventTranslator& events() { return events_; }
    // Announced after the frame clock has started again, and before it stops.
    [[nodiscard]] engine::AppActivation& appActivation() { return activation_; }

    // The display tree drawn each frame, which gets the touches and the back key; null draws the bars only.
    void setStage(engine::Stage* stage) { stage_ = stage; }
    // Runs every iteration before the timers, for clients that poll (HTTP).
    void addPoller(std::function<void()> poller);

    void step();
    void run();
    void quit() override { running_ = false; }
    [[nodiscard]] bool running() const { return running_; }
    [[nodiscard]] bool active() const { return activation_.isActive(); }

    // Draws the current frame without advancing anything and returns its pixels (not presented).
    PixelImage screenshot();

private:
    void pointer(int id, engine::TouchPhase phase, engine::Point stage) override;
    void wheel(engine::Point stage, float notches) override;
    void backKey() override;
    void activation(bool active) override;

    void draw();

    SdlScreen& screen_;
    engine::FrameLoop& frames_;
    SdlEventTranslator events_;
    SdlNativeWindow window_;
    engine::Renderer renderer_;
    engine::Painter overlay_;
    engine::Stage* stage_ = nullptr;
    std::vector<std::function<void()>> pollers_;
    engine::AppActivation activation_;
    bool running_ = true;
};

}  // namespace veltrino::sdl
