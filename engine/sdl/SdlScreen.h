#pragma once

#include "engine/sdl/SdlRenderDevice.h"
#include "engine/sdl/WindowPlacement.h"

#include <memory>
#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace veltrino::sdl {

// What the game draws on: a resizable, high-DPI aware window with a hardware renderer (software when
// there is none), or, offscreen, a window-less software renderer on a surface (the path that is
// clean under the sanitizers). Both hand out the same SdlRenderDevice.
class SdlScreen {
public:
    // A centred window of that size; or, fitted to a part of the first display, as large as
    // that part allows up to that size.
    static std::unique_ptr<SdlScreen> window(const std::string& title, int width, int height,
                                             std::optional<ScreenPart> fitTo = std::nullopt);
    static std::unique_ptr<SdlScreen> offscreen(int width, int height);

    ~SdlScreen();
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    [[nodiscard]] SdlRenderDevice& device() { return *device_; }
    [[nodiscard]] const SdlRenderDevice& device() const { return *device_; }
    [[nodiscard]] bool hasVsync() const { return vsync_; }

    // Size in the units of mouse events; the output can have more pixels on high-DPI screens.
    void windowSize(int& width, int& height) const;

    void present();

private:
    SdlScreen() = default;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    bool vsync_ = false;
};

}  // namespace veltrino::sdl
