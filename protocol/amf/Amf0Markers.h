/*
 * The marker bytes that the AMF0 reader and writer share, with names for the types the reader
 * refuses.
 */
#pragma once

#include <cstdint>

namespace veltrino::amf::amf0 {

inline constexpr std::uint8_t kNumber = 0x00;
inline constexpr std::uint8_t kBoolean = 0x01;
inline constexpr std::uint8_t kString = 0x02;
inline constexpr std::uint8_t kObject = 0x03;
inline constexpr std::uint8_t kNull = 0x05;
inline constexpr std::uint8_t kUndefined = 0x06;
// Followed by a 16-bit index into the objects and arrays met so far, counted from 0.
inline constexpr std::uint8_t kReference = 0x07;
inline constexpr std::uint8_t kEcmaArray = 0x08;
// Starts no value: it closes a member list, right after an empty name.
inline constexpr std::uint8_t kObjectEnd = 0x09;
inline constexpr std::uint8_t kStrictArray = 0x0A;
inline constexpr std::uint8_t kDate = 0x0B;
inline constexpr std::uint8_t kLongString = 0x0C;
inline constexpr std::uint8_t kTypedObject = 0x10;
inline constexpr std::uint8_t kSwitchToAmf3 = 0x11;

// Types the format has but the protocol never uses; refused by name.
constexpr const char* unsupportedName(std::uint8_t marker) {
    // A null result does not mean an unknown marker: 0x05 gives null too. The reader asks only
    // after its own switch found no match.
    switch (marker) {
        case 0x04:
            return "movie clip";
        case 0x0D:
            return "unsupported marker";
        case 0x0E:
            return "record set";
        case 0x0F:
            return "XML document";
        default:
            return nullptr;
    }
}

}  // namespace veltrino::amf::amf0
