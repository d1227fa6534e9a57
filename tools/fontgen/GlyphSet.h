#pragma once

#include <string>
#include <vector>

namespace veltrino::tools {

// Printable ASCII plus the accented letters and typographic marks the game's texts use
// (curly quotes, dashes, ellipsis, multiplication sign, bullet, minus).
std::vector<char32_t> gameGlyphSet();

// "U+00E9": how errors name a character.
std::string codepointName(char32_t c);

}  // namespace veltrino::tools
