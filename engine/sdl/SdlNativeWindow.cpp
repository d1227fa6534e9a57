/*
 * Wraps the window services of SDL: display sleep, text input, clipboard and the drawing over the
 * stage. Sizes come from the screen's render device, so drawOverlay measures its bars in output
 * pixels. The event translator holds the text listener, while SDL's text input is switched on and
 * off to match it.
 */
#include "engine/sdl/SdlNativeWindow.h"

#include "engine/core/StageViewport.h"
#include "engine/render/Painter.h"
#include "engine/sdl/SdlEventTranslator.h"
#include "engine/sdl/SdlScreen.h"

#include <SDL.h>

namespace veltrino::sdl {

SdlNativeWindow::SdlNativeWindow(SdlScreen& screen, SdlEventTranslator& events)
    : screen_(screen), events_(events) {
    SDL_EnableScreenSaver();  // SDL keeps the display awake by default
}

void SdlNativeWindow::setKeepAwake(bool keepAwake) {
    keepAwake_ = keepAwake;
    if (keepAwake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

int SdlNativeWindow::width() const { return screen_.device().outputWidth(); }

int SdlNativeWindow::height() const { return screen_.device().outputHeight(); }

void SdlNativeWindow::showSplash(engine::TextureRegion picture, engine::Rect box) {
    splash_ = Splash{std::move(picture), box};
}

void SdlNativeWindow::setTextInputListener(engine::TextInputListener* listener) {
    // The listener is in place before SDL starts text input, so the first typed text already has a
    // receiver.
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
    // SDL allocates the returned string, so it is copied first and then released with SDL's own
    // free, which accepts null.
    SDL_free(text);
    return result;
}

void SdlNativeWindow::setClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

void SdlNativeWindow::drawOverlay(engine::Painter& painter, const engine::StageViewport& viewport) const {
    const auto w = static_cast<float>(width());
    const auto h = static_cast<float>(height());
    // Left, right, top, bottom. With a 1000x600 output and a box 800 wide at x 100, the side bars
    // cover 0..100 and 900..1000, and a full-height box leaves the other two empty.
    const engine::Rect bars[] = {
        {0.f, 0.f, viewport.boxX, h},
        {viewport.boxX + viewport.boxWidth, 0.f, w - viewport.boxX - viewport.boxWidth, h},
        {0.f, 0.f, w, viewport.boxY},
        {0.f, viewport.boxY + viewport.boxHeight, w, h - viewport.boxY - viewport.boxHeight},
    };
    const engine::Color color = engine::Color::fromRgb(background_);
    painter.begin(engine::Matrix{});
    for (const engine::Rect& bar : bars) {
        if (bar.isEmpty()) continue;
        const engine::Vertex corners[] = {
            {bar.x, bar.y, color.r, color.g, color.b, 255, 0.f, 0.f},
            {bar.right(), bar.y, color.r, color.g, color.b, 255, 0.f, 0.f},
            {bar.right(), bar.bottom(), color.r, color.g, color.b, 255, 0.f, 0.f},
            {bar.x, bar.bottom(), color.r, color.g, color.b, 255, 0.f, 0.f},
        };
        constexpr int indices[] = {0, 1, 2, 0, 2, 3};
        painter.drawTriangles(nullptr, corners, indices, engine::BlendMode::Normal);
    }
    // Drawn after the bars in the same painter pass, so the splash may extend over them.
    if (splash_)
        painter.drawRegion(splash_->picture, splash_->box, engine::Color{}, engine::BlendMode::Normal);
    painter.end();
}

}  // namespace veltrino::sdl
