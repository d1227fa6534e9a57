/*
 * Defines which characters a font gets and how errors print them.
 */
#include "tools/fontgen/GlyphSet.h"

#include <cstdio>
#include <string_view>

namespace veltrino::tools {

std::vector<char32_t> gameGlyphSet() {
    std::vector<char32_t> set;
    for (char32_t c = 32; c <= 126; ++c) set.push_back(c);
    constexpr std::u32string_view extras = U"©®°·×÷ÀÁÂÄÇÈÉÊËÍÑÓÖÜàáâäçèéêëíîïñóôöùúûü‘’“”–—•…−™";
    set.insert(set.end(), extras.begin(), extras.end());
    return set;
}

std::string codepointName(char32_t c) {
    char text[16];
    // Four is the least number of digits, not the most: é gives U+00E9, while U+1F600 keeps its
    // five.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace veltrino::tools
