#pragma once

#include "engine/core/StageViewport.h"
#include "engine/platform/NativeWindow.h"

#include <string>

namespace veltrino::support {

// A window the size of the design box, so the stage fills it; it keeps what the game set on it.
class HeadlessWindow final : public engine::NativeWindow {
public:
    void setBackgroundColor(std::uint32_t rgb) override { color_ = rgb; }
    [[nodiscard]] std::uint32_t backgroundColor() const override { return color_; }
    [[nodiscard]] int width() const override { return static_cast<int>(engine::kDesignWidth); }
    [[nodiscard]] int height() const override { return static_cast<int>(engine::kDesignHeight); }
    void showSplash(engine::TextureRegion /*picture*/, engine::Rect /*box*/) override { splash_ = true; }
    void removeSplash() override { splash_ = false; }
    void setTextInputListener(engine::TextInputListener* listener) override { textInput_ = listener; }
    [[nodiscard]] std::string clipboardText() const override { return clipboard_; }
    void setClipboardText(const std::string& text) override { clipboard_ = text; }

    [[nodiscard]] bool hasSplash() const { return splash_; }

private:
    std::uint32_t color_ = 0;
    bool splash_ = false;
    engine::TextInputListener* textInput_ = nullptr;
    std::string clipboard_;
};

}  // namespace veltrino::support
