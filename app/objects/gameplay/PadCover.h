#pragma once

#include <memory>
#include <string>

namespace veltrino::engine {
class Image;
struct TextureRegion;
}  // namespace veltrino::engine

namespace veltrino::app {

// A cover for one pad, a little over a pad's size so no rim shows, centred where it is placed. It
// takes touches, so a touch that begins on it, or a slide over it, finds no pad.
[[nodiscard]] std::shared_ptr<engine::Image> makePadCover(const engine::TextureRegion& picture,
                                                          std::string name);

}  // namespace veltrino::app
