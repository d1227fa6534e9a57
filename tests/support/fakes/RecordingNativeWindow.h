#pragma once

#include "engine/platform/NativeWindow.h"

#include <optional>
#include <vector>

namespace veltrino::support {

// A native window of a given size that keeps what the game set on it: every background colour in
// order, whether the device is kept awake, the splash, the text input and the clipboard.
class RecordingNativeWindow final : public engine::NativeWindow {
public:
    struct Splash {
        engine::TextureRegion picture;
        engine::Rect box;
    };

    explicit RecordingNativeWindow(int width = 720, int height = 1184) : width_(width), height_(height) {}

    void setBackgroundColor(std::uint32_t rgb) override { colors_.push_back(rgb); }
    [[nodiscard]] std::uint32_t backgroundColor() const override {
        return colors_.empty() ? 0 : colors_.back();
    }
    void setKeepAwake(bool keepAwake) override { keepAwake_ = keepAwake; }
    [[nodiscard]] bool keepsAwake() const override { return keepAwake_; }
    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }
    void showSplash(engine::TextureRegion picture, engine::Rect box) override {
        splash_ = Splash{std::move(picture), box};
    }
    void removeSplash() override { splash_.reset(); }
    void setTextInputListener(engine::TextInputListener* listener) override { textInput_ = listener; }
    [[nodiscard]] std::string clipboardText() const override { return clipboard_; }
    void setClipboardText(const std::string& text) override { clipboard_ = text; }

    // Every colour set, oldest first.
    [[nodiscard]] const std::vector<std::uint32_t>& backgroundColors() const { return colors_; }
    [[nodiscard]] const std::optional<Splash>& splash() const { return splash_; }
    [[nodiscard]] bool hasSplash() const { return splash_.has_value(); }
    [[nodiscard]] engine::TextInputListener* textInputListener() const { return textInput_; }
    void resize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> colors_;
    bool keepAwake_ = false;
    std::optional<Splash> splash_;
    engine::TextInputListener* textInput_ = nullptr;
    std::string clipboard_;
};

}  // namespace veltrino::support
