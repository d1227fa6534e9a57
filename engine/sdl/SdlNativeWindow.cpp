#include "engine/sdl/SdlNativeWindow.h"

#include "engine/render/Painter.h"
#include "engine/sdl/SdlEventTranslator.h"
#include "engine/sdl/SdlScreen.h"

#include <SDL.h>

namespace veltrino::sdl {

int SdlNativeWindow::width() const { return screen_.device().outputWidth(); }

int SdlNativeWindow::height() const { return screen_.device().outputHeight(); }

void SdlNativeWindow::showSplash(engine::TextureRegion picture, engine::Rect box) {
    splash_ = Splash{std::move(picture), box};
}

void SdlNativeWindow::setTextInputListener(engine::TextInputListener* listener) {
    events_.setTextInputListener(listener);
    if (listener != nullptr) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

std::string SdlNativeWindow::clipboardText() const {
    char* text = SDL_GetClipboardText();
    std::string result = text != nullptr ? text : "";
    SDL_free(text);
    return result;
}

void SdlNativeWindow::setClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

void SdlNativeWindow::drawOverlay(engine::Painter& painter) const {
    if (!splash_) return;
    painter.begin(engine::Matrix{});
    painter.drawRegion(splash_->picture, splash_->box, engine::Color{}, engine::BlendMode::Normal);
    painter.end();
}

}  // namespace veltrino::sdl
