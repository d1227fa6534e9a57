#pragma once

#include "engine/render/TextureRegion.h"

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace veltrino::app {

// Decoded pictures by address, the least recently used leaving first once `capacity` are held.
class ImageCache {
public:
    explicit ImageCache(std::size_t capacity) : capacity_(capacity) {}

    // A hit counts as a use.
    [[nodiscard]] std::optional<engine::TextureRegion> find(const std::string& url);
    void put(const std::string& url, engine::TextureRegion picture);

private:
    using Entry = std::pair<std::string, engine::TextureRegion>;

    std::size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byUrl_;
};

}  // namespace veltrino::app
