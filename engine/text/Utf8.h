#pragma once

#include <string>
#include <string_view>

namespace veltrino::engine {

// Code points of UTF-8 text; every malformed byte becomes U+FFFD, so user text of any origin lays out.
[[nodiscard]] std::u32string decodeUtf8(std::string_view text);
// UTF-8 of code points; a surrogate or a value past U+10FFFF becomes U+FFFD.
[[nodiscard]] std::string encodeUtf8(std::u32string_view text);

}  // namespace veltrino::engine
