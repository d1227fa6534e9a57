#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>

namespace veltrino::sdl {

// Scaled copies of texture regions for SDL's software renderer, which otherwise scales a blended or
// tinted copy into a fresh surface every time it draws it. A copy is scaled the way SDL scales (the
// same linear stretch of the same region at the same whole-pixel size, into a surface of the texture's
// format), so blitting it unscaled puts the same pixels on screen. The least recently drawn copies go
// first once the copies pass `maxBytes`; a texture's copies go with it. The textures it reads from
// must be streaming ones, whose pixels the software renderer lets it read.
class ScaledCopies {
public:
    explicit ScaledCopies(std::size_t maxBytes) : maxBytes_(maxBytes) {}
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // `region` of `texture` (known here as `textureId`) at width x height, made on first use; null
    // when it cannot be made, and the caller lets SDL scale.
    SDL_Surface* get(std::uint64_t textureId, SDL_Texture* texture, const SDL_Rect& region, int width,
                     int height);
    // Drops the copies of a texture that is going away.
    void forget(std::uint64_t textureId);

    [[nodiscard]] std::size_t bytes() const { return bytes_; }
    [[nodiscard]] std::size_t count() const { return copies_.size(); }

private:
    // Texture, region x, y, w, h, then the copy's width and height.
    using Key = std::tuple<std::uint64_t, int, int, int, int, int, int>;
    struct Copy {
        SDL_Surface* surface;
        std::size_t bytes;
        std::list<Key>::iterator used;
    };

    static SDL_Surface* make(SDL_Texture* texture, const SDL_Rect& region, int width, int height);
    void drop(std::map<Key, Copy>::iterator copy);

    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::map<Key, Copy> copies_;
    std::list<Key> recency_;  // most recently drawn first
};

}  // namespace veltrino::sdl
