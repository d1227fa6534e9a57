#pragma once

namespace veltrino::sdl {

// SDL and SDL_image for the life of this object. With `video` it also brings up a video driver;
// hasDisplay() then says whether it reaches a real screen (not SDL's offscreen or dummy driver).
class SdlContext {
public:
    explicit SdlContext(bool video);
    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

    [[nodiscard]] bool hasDisplay() const { return hasDisplay_; }

private:
    bool video_ = false;
    bool hasDisplay_ = false;
};

}  // namespace veltrino::sdl
