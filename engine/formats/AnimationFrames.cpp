/*
 * Picks the frames of one animation out of a list of names and puts them in playing order.
 */
#include "engine/formats/AnimationFrames.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace veltrino::engine {

std::vector<std::string> animationFrameNames(std::span<const std::string> names, std::string_view prefix) {
    std::vector<std::string> frames;
    std::copy_if(names.begin(), names.end(), std::back_inserter(frames), [prefix](const std::string& name) {
        // The prefix test must come first: it ensures the name is long enough for the offset
        // below.
        return name.starts_with(prefix) &&
               std::none_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                            [](unsigned char c) { return std::isalpha(c) != 0; });
    });
    // Characters are compared, not numbers, so frame numbers need equal padding: "glow02" comes
    // before "glow10".
    std::sort(frames.begin(), frames.end());
    return frames;
}

}  // namespace veltrino::engine
