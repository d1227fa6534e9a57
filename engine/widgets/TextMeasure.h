#pragma once

#include "engine/text/BitmapFont.h"

#include <string_view>

namespace veltrino::engine {

// How far the pen moves over `text` at `size` (0: the font's own size): advances plus kerning,
// characters the font lacks skipped, as the text layout places them.
[[nodiscard]] float advanceWidth(const BitmapFont& font, std::u32string_view text, float size);

// `size` as a factor of the font's own size.
[[nodiscard]] float fontScale(const BitmapFont& font, float size);

}  // namespace veltrino::engine
