#pragma once

#include <cstddef>
#include <string_view>

namespace veltrino::amf {

// Index of the first byte that breaks well-formed UTF-8 (no overlongs, no surrogates, nothing
// beyond U+10FFFF); text.size() when the whole text is well formed.
std::size_t firstInvalidUtf8(std::string_view text);

}  // namespace veltrino::amf
