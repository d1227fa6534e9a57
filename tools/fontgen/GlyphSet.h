#pragma once

#include <vector>

namespace veltrino::tools {

// Printable ASCII plus the accented letters and typographic marks the game's texts use
// (curly quotes, dashes, ellipsis, multiplication sign, bullet, minus).
std::vector<char32_t> gameGlyphSet();

}  // namespace veltrino::tools
