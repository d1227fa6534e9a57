#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrino::engine {

// The frames of an animation: the names made of `prefix` and a frame number ("glow0001", "glow_02"),
// in name order, so they play in sequence whatever order the atlas lists them in. A name that goes on
// with a letter is another picture, not a frame: "buttonGlowPex" is no frame of "buttonGlow".
[[nodiscard]] std::vector<std::string> animationFrameNames(std::span<const std::string> names,
                                                           std::string_view prefix);

}  // namespace veltrino::engine
