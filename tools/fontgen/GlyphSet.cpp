#include "tools/fontgen/GlyphSet.h"

#include <string_view>

namespace veltrino::tools {

std::vector<char32_t> gameGlyphSet() {
    std::vector<char32_t> set;
    for (char32_t c = 32; c <= 126; ++c) set.push_back(c);
    constexpr std::u32string_view extras = U"©®°·×÷ÀÁÂÄÇÈÉÊËÍÑÓÖÜàáâäçèéêëíîïñóôöùúûü‘’“”–—•…−™";
    set.insert(set.end(), extras.begin(), extras.end());
    return set;
}

}  // namespace veltrino::tools
