/*
 * Converts between bytes and readable hex text, and joins byte pieces, so that tests can write and
 * compare binary data as text.
 */
#pragma once

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veltrino::amf::test {

// "0A 0B 01" → bytes; spaces, newlines and '|' separators are for the reader only.
inline std::vector<std::uint8_t> hex(std::string_view text) {
    std::vector<std::uint8_t> out;
    // The first digit of a pair waits here; -1 means none is waiting. Separators do not reset it,
    // so "0 A" still gives one byte, 10.
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '|') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) throw std::invalid_argument("bad hex digit");
        // For example 'B' becomes 'b' - 'a' + 10 = 11.
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    // A digit left without its partner is an error and not a half byte.
    if (high >= 0) throw std::invalid_argument("odd number of hex digits");
    return out;
}

// The text's bytes, for names inside golden vectors.
inline std::vector<std::uint8_t> ascii(std::string_view text) { return {text.begin(), text.end()}; }

inline std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Writes upper-case pairs with single spaces between them, a form hex() reads back.
inline std::string toHex(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

}  // namespace veltrino::amf::test
