#pragma once

#include <cstdint>

namespace veltrino::amf::amf3 {

inline constexpr std::uint8_t kUndefined = 0x00;
inline constexpr std::uint8_t kNull = 0x01;
inline constexpr std::uint8_t kFalse = 0x02;
inline constexpr std::uint8_t kTrue = 0x03;
inline constexpr std::uint8_t kInteger = 0x04;
inline constexpr std::uint8_t kDouble = 0x05;
inline constexpr std::uint8_t kString = 0x06;
inline constexpr std::uint8_t kDate = 0x08;
inline constexpr std::uint8_t kArray = 0x09;
inline constexpr std::uint8_t kObject = 0x0A;
inline constexpr std::uint8_t kByteArray = 0x0C;

// Types the format has but the protocol never uses; refused by name.
constexpr const char* unsupportedName(std::uint8_t marker) {
    switch (marker) {
        case 0x07:
            return "XML document";
        case 0x0B:
            return "XML";
        case 0x0D:
            return "int vector";
        case 0x0E:
            return "uint vector";
        case 0x0F:
            return "double vector";
        case 0x10:
            return "object vector";
        case 0x11:
            return "dictionary";
        default:
            return nullptr;
    }
}

// Integers that fit the 29-bit signed form; others travel as doubles.
inline constexpr std::int64_t kMinInteger = -(std::int64_t{1} << 28);
inline constexpr std::int64_t kMaxInteger = (std::int64_t{1} << 28) - 1;

}  // namespace veltrino::amf::amf3
