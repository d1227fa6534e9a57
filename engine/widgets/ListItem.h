#pragma once

#include "engine/render/TextureRegion.h"

#include <optional>
#include <string>

namespace veltrino::engine {

// One row of a list: an icon at the left (a picture at hand, or one fetched from an address), a label
// of one or more lines ("\n") and a picture at the right.
struct ListItem {
    std::string label;
    std::optional<TextureRegion> icon;
    std::string iconUrl;  // used when there is no icon
    std::optional<TextureRegion> accessory;
    std::string name;  // the row's name, so that a play script or a test can find it
    // Shown instead of the fetched picture when its address answers with none.
    std::optional<TextureRegion> fallbackIcon{};
};

}  // namespace veltrino::engine
