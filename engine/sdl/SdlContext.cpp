#include "engine/sdl/SdlContext.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrino::sdl {

SdlContext::SdlContext(bool video) {
    // A finger is a finger: never let SDL turn touches into mouse events or the mouse into touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    if (video && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const std::string_view driver = SDL_GetCurrentVideoDriver();
        hasDisplay_ = driver != "offscreen" && driver != "dummy";
        if (hasDisplay_) {
            video_ = true;
        } else {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the surface renderer needs no video driver
        }
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        SDL_Quit();
        throw std::runtime_error(std::string("IMG_Init: ") + IMG_GetError());
    }
}

SdlContext::~SdlContext() {
    IMG_Quit();
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

}  // namespace veltrino::sdl
