/*
 * Walks the text one sequence at a time: the lead byte fixes the length and the range of the
 * second byte, and later bytes need only be continuation bytes. A bad sequence is reported at its
 * lead byte.
 */
#include "protocol/amf/Utf8.h"

#include <cstdint>

namespace veltrino::amf {

std::size_t firstInvalidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;  // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;   // overlong
            if (b == 0xED) high = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;   // overlong
            if (b == 0xF4) high = 0x8F;  // beyond U+10FFFF
        } else {
            // Stray continuation bytes, 0xC0, 0xC1 and anything above 0xF4 cannot start a
            // sequence.
            return i;
        }
        // Must precede the reads below, which would run past the end of a cut-off sequence.
        if (i + length > n) return i;
        if (s[i + 1] < low || s[i + 1] > high) return i;
        for (std::size_t k = 2; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return i;
        }
        i += length;
    }
    return n;
}

}  // namespace veltrino::amf
