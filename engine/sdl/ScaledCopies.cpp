/*
 * Caches scaled texture regions under a byte budget, with a map to find a copy and a list to order
 * copies by last use. Each map entry holds its place in the list and each list entry is the map's
 * key, so the two must change together; drop() is the one place that removes from both. The cache
 * owns its surfaces, so a pointer from get() lasts only until its copy is dropped.
 */
#include "engine/sdl/ScaledCopies.h"

#include "engine/sdl/SurfacePtr.h"

#include <limits>

namespace veltrino::sdl {

ScaledCopies::~ScaledCopies() {
    for (auto& [key, copy] : copies_) SDL_FreeSurface(copy.surface);
}

SDL_Surface* ScaledCopies::get(std::uint64_t textureId, SDL_Texture* texture, const SDL_Rect& region,
                               int width, int height) {
    if (width <= 0 || height <= 0 || region.w <= 0 || region.h <= 0) return nullptr;
    const Key key{textureId, region.x, region.y, region.w, region.h, width, height};
    if (const auto found = copies_.find(key); found != copies_.end()) {
        // Splicing moves the list node without invalidating iterators, so the stored `used` stays
        // right.
        recency_.splice(recency_.begin(), recency_, found->second.used);
        return found->second.surface;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // A copy larger than the whole budget is refused here, before it could push out all the
    // others.
    if (bytes > maxBytes_) return nullptr;
    SDL_Surface* copy = make(texture, region, width, height);
    if (copy == nullptr) return nullptr;
    while (bytes_ + bytes > maxBytes_ && !recency_.empty()) drop(copies_.find(recency_.back()));
    // The key goes in first so that begin() is its own place in the list.
    recency_.push_front(key);
    copies_.emplace(key, Copy{copy, bytes, recency_.begin()});
    bytes_ += bytes;
    return copy;
}

void ScaledCopies::forget(std::uint64_t textureId) {
    constexpr int kLeast = std::numeric_limits<int>::min();
    // The smallest possible key for this texture, so the search lands on its first copy; keys sort
    // by texture id first, which puts the rest right behind it.
    auto copy = copies_.lower_bound(Key{textureId, kLeast, kLeast, kLeast, kLeast, kLeast, kLeast});
    while (copy != copies_.end() && std::get<0>(copy->first) == textureId) drop(copy++);
}

SDL_Surface* ScaledCopies::make(SDL_Texture* texture, const SDL_Rect& region, int width, int height) {
    Uint32 format = 0;
    int textureWidth = 0, textureHeight = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &textureWidth, &textureHeight) != 0) return nullptr;
    if (region.x < 0 || region.y < 0 || region.x + region.w > textureWidth ||
        region.y + region.h > textureHeight) {
        return nullptr;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    // The whole texture is the source, as when SDL scales the region itself.
    const SurfacePtr from(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, textureWidth, textureHeight, 32, pitch, format));
    SurfacePtr to(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    const bool scaled = from != nullptr && to != nullptr &&
                        SDL_SoftStretchLinear(from.get(), &region, to.get(), nullptr) == 0;
    // Unlocked only after the stretch, since `from` reads the texture's own pixels, and on failure
    // as well.
    SDL_UnlockTexture(texture);
    return scaled ? to.release() : nullptr;
}

void ScaledCopies::drop(std::map<Key, Copy>::iterator copy) {
    SDL_FreeSurface(copy->second.surface);
    bytes_ -= copy->second.bytes;
    recency_.erase(copy->second.used);
    // Last, because the lines above still read through this iterator.
    copies_.erase(copy);
}

}  // namespace veltrino::sdl
