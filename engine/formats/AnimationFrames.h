#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrino::engine {

// The frames of an animation: every name starting with `prefix`, in name order, so "glow0001",
// "glow0002" ... play in sequence whatever order the atlas lists them in.
[[nodiscard]] std::vector<std::string> animationFrameNames(std::span<const std::string> names,
                                                           std::string_view prefix);

}  // namespace veltrino::engine
