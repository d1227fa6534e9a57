#include "program/services/ImageCache.h"

namespace veltrino::app {

std::optional<engine::TextureRegion> ImageCache::find(const std::string& url) {
    const auto found = byUrl_.find(url);
    if (found == byUrl_.end()) return std::nullopt;
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->second;
}

void ImageCache::put(const std::string& url, engine::TextureRegion picture) {
    if (capacity_ == 0) return;
    if (const auto found = byUrl_.find(url); found != byUrl_.end()) {
        found->second->second = std::move(picture);
        entries_.splice(entries_.begin(), entries_, found->second);
        return;
    }
    if (entries_.size() == capacity_) {
        byUrl_.erase(entries_.back().first);
        entries_.pop_back();
    }
    entries_.emplace_front(url, std::move(picture));
    byUrl_[url] = entries_.begin();
}

}  // namespace veltrino::app
