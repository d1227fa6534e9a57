/*
 * Creates the window or surface, the renderer on it and the SdlRenderDevice over that renderer,
 * and takes them down in the opposite order. Each factory stores what it makes in the screen at
 * once, so when a later step throws, the destructor releases whatever was already made.
 */
#include "engine/sdl/SdlScreen.h"

#include "engine/core/Trace.h"

#include <SDL.h>

#include <stdexcept>

namespace veltrino::sdl {

namespace {

// Reads SDL's last error, so call it before any other SDL call can replace the message.
[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

std::unique_ptr<SdlScreen> SdlScreen::window(const std::string& title, int width, int height,
                                             std::optional<ScreenPart> fitTo) {
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<SdlScreen> screen(new SdlScreen());
    ScreenArea place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                     width, height};
    // Placed as it is made: a window moved afterwards may already be where the desktop put it.
    SDL_Rect usable;
    // Without a part to fit, or when the display's bounds cannot be read, the window keeps the
    // requested size and is centred.
    if (fitTo && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        place = placeWindow({usable.x, usable.y, usable.w, usable.h}, *fitTo, width, height);
        engine::trace("window: " + std::to_string(place.width) + "x" + std::to_string(place.height) + " at " +
                      std::to_string(place.x) + "," + std::to_string(place.y) + " on a display of " +
                      std::to_string(usable.w) + "x" + std::to_string(usable.h) + " usable");
    }
    screen->window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, place.width, place.height,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (screen->window_ == nullptr) fail("SDL_CreateWindow");
    screen->renderer_ =
        SDL_CreateRenderer(screen->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (screen->renderer_ == nullptr) {
        // The reason is traced before the second attempt, which could overwrite SDL's error.
        engine::trace(std::string("render: no hardware renderer (") + SDL_GetError() +
                      "), drawing in software");
        screen->renderer_ = SDL_CreateRenderer(screen->window_, -1, SDL_RENDERER_SOFTWARE);
        if (screen->renderer_ == nullptr) fail("SDL_CreateRenderer");
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(screen->renderer_, &info) == 0) {
        // Asks what the renderer really has, since the software one is requested without vsync. If
        // the query fails, vsync_ stays false.
        screen->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    screen->device_ = std::make_unique<SdlRenderDevice>(screen->renderer_);
    return screen;
}

std::unique_ptr<SdlScreen> SdlScreen::offscreen(int width, int height) {
    std::unique_ptr<SdlScreen> screen(new SdlScreen());
    screen->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (screen->surface_ == nullptr) fail("SDL_CreateRGBSurfaceWithFormat");
    screen->renderer_ = SDL_CreateSoftwareRenderer(screen->surface_);
    if (screen->renderer_ == nullptr) fail("SDL_CreateSoftwareRenderer");
    // The device gets the same surface as the renderer, so its own blits and SDL's drawing land on
    // the same pixels.
    screen->device_ = std::make_unique<SdlRenderDevice>(screen->renderer_, screen->surface_);
    return screen;
}

SdlScreen::~SdlScreen() {
    device_.reset();  // before the renderer: textures still alive then skip their own destruction
    // The renderer draws on the surface or window, so it goes before them. The null checks serve a
    // screen whose creation stopped halfway.
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlScreen::windowSize(int& width, int& height) const {
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &width, &height);
    } else {
        // Offscreen there is no window scaling: one unit is one pixel of the surface.
        width = surface_->w;
        height = surface_->h;
    }
}

void SdlScreen::present() { SDL_RenderPresent(renderer_); }

}  // namespace veltrino::sdl
