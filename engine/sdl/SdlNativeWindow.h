#pragma once

#include "engine/platform/NativeWindow.h"

#include <optional>

namespace veltrino::engine {
class Painter;
struct StageViewport;
}  // namespace veltrino::engine

namespace veltrino::sdl {

class SdlEventTranslator;
class SdlScreen;

// The native window on an SdlScreen: its colour clears each frame, its splash is drawn over the stage.
class SdlNativeWindow final : public engine::NativeWindow {
public:
    // The device may sleep until a screen asks to keep it awake.
    SdlNativeWindow(SdlScreen& screen, SdlEventTranslator& events);

    void setBackgroundColor(std::uint32_t rgb) override { background_ = rgb; }
    [[nodiscard]] std::uint32_t backgroundColor() const override { return background_; }
    void setKeepAwake(bool keepAwake) override;
    [[nodiscard]] bool keepsAwake() const override { return keepAwake_; }
    [[nodiscard]] int width() const override;
    [[nodiscard]] int height() const override;
    void showSplash(engine::TextureRegion picture, engine::Rect box) override;
    void removeSplash() override { splash_.reset(); }
    [[nodiscard]] bool hasSplash() const { return splash_.has_value(); }
    void setTextInputListener(engine::TextInputListener* listener) override;
    [[nodiscard]] std::string clipboardText() const override;
    void setClipboardText(const std::string& text) override;

    // Draws what lies over the stage: the bars beside the fitted box in this window's colour (which
    // also hides anything sliding past the stage's edges), then the splash.
    void drawOverlay(engine::Painter& painter, const engine::StageViewport& viewport) const;

private:
    struct Splash {
        engine::TextureRegion picture;
        engine::Rect box;
    };

    SdlScreen& screen_;
    SdlEventTranslator& events_;
    std::uint32_t background_ = 0x000000;
    bool keepAwake_ = false;
    std::optional<Splash> splash_;
};

}  // namespace veltrino::sdl
