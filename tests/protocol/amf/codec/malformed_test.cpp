/*
 * Feeds broken AMF3 and AMF0 input to the decoders and checks that they return an error naming the
 * fault and the byte where it lies. Tables of hex inputs go through one shared check, while the
 * nesting and long-string tests build inputs too large to write out. The long-string test is the
 * exception that must decode, since many references to one string are valid.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol/amf/Codec.h"
#include "tests/support/Hex.h"

namespace veltrino::amf {
namespace {

using test::hex;

struct Bad {
    const char* name;
    const char* bytes;
    const char* says;  // part of the message
    std::size_t at;    // byte the error points at
};

// The ASSERT leaves only this helper, before error() is read on a result that has none; the
// caller's loop then goes on to the next case.
void expectRefused(const Decoded<Value>& decoded, const Bad& bad) {
    ASSERT_FALSE(decoded.ok());
    EXPECT_NE(decoded.error().what.find(bad.says), std::string::npos) << decoded.error().message();
    EXPECT_EQ(decoded.error().offset, bad.at) << decoded.error().message();
    EXPECT_NE(decoded.error().message().find("at byte " + std::to_string(bad.at)), std::string::npos);
}

TEST(MalformedAmf3, EachFaultIsNamedWithItsByte) {
    // Truncation is reported where the missing data should start: in 04 81 the high bit of 81
    // promises another byte, so the offset is 2. Bad references point at the number after the
    // marker: in the date case the list is object 0, the date at byte 3 is object 1, and the 06 at
    // byte 14 asks for object 3. The huge dense count decodes to 134217727 elements with one byte
    // left, so it is refused from the count alone, before any element is read.
    const Bad cases[] = {
        {"nothing at all", "", "truncated", 0},
        {"truncated U29", "04 81", "truncated", 2},
        {"truncated double", "05 3F F8", "truncated", 1},
        {"string longer than the input", "06 0B 61", "truncated", 2},
        {"truncated inside a list", "09 05 01 04 01", "truncated", 5},
        {"unknown marker", "12", "unknown AMF3 marker 0x12", 0},
        {"XML", "0B 01", "XML", 0},
        {"XML document", "07 01", "XML document", 0},
        {"vector", "0D 01 00", "vector", 0},
        {"dictionary", "11 01 00", "dictionary", 0},
        {"externalizable", "0A 07 03 41", "externalizable", 1},
        {"string reference out of range", "06 00", "string reference 0", 1},
        {"object reference out of range", "09 02", "object reference 1", 1},
        {"date reference out of range", "09 05 01 08 01 00 00 00 00 00 00 00 00 08 06", "object reference 3",
         14},
        {"traits reference out of range", "0A 05", "traits reference 1", 1},
        {"self reference", "09 03 01 09 00", "still being read", 4},
        {"object inside itself", "0A 0B 01 03 61 0A 00 01", "still being read", 6},
        {"huge dense count", "09 BF FF FF FF 01", "cannot fit", 1},
        {"huge sealed count", "0A BF FF FF F3 01", "cannot fit", 1},
        {"huge byte array", "0C BF FF FF FF", "truncated", 5},
        {"malformed UTF-8", "06 05 C3 28", "UTF-8", 2},
        {"overlong UTF-8", "06 05 C0 AF", "UTF-8", 2},
        {"UTF-16 surrogate as UTF-8", "06 07 ED A0 80", "UTF-8", 2},
        {"trailing bytes", "01 01", "unexpected bytes", 1},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        expectRefused(decodeAmf3(hex(bad.bytes)), bad);
    }
}

TEST(MalformedAmf3, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    // 100000 nested one-element lists: far past the limit, each only 3 bytes.
    std::vector<std::uint8_t> bytes;
    // Each triple is the list marker, a count of one (1 << 1 | 1) and the empty name that ends the
    // named entries.
    for (int i = 0; i < 100000; ++i) bytes.insert(bytes.end(), {0x09, 0x03, 0x01});
    // A null closes the innermost list, so depth is the fault to be found and not a truncated end.
    bytes.push_back(0x01);
    const auto decoded = decodeAmf3(bytes);
    ASSERT_FALSE(decoded.ok());
    EXPECT_NE(decoded.error().what.find("nested deeper"), std::string::npos);
    // The first kMaxDepth lists are accepted and take three bytes each, so the error falls on the
    // marker of the next one.
    EXPECT_EQ(decoded.error().offset, 3u * kMaxDepth);
}

TEST(MalformedAmf3, RepeatedReferencesToALongStringShareIt) {
    // One 60000-byte string, then a list of 20000 references to it: the decoded value shares one
    // copy, so memory stays a small multiple of the input.
    std::vector<std::uint8_t> bytes = {0x09, 0x82, 0xB8, 0x43};  // (20001 << 1) | 1 as U29
    // The empty name is not entered in the string table, which makes the long string entry 0.
    bytes.insert(bytes.end(), {0x01, 0x06, 0x87, 0xA9, 0x41});   // no names; (60000 << 1) | 1
    bytes.insert(bytes.end(), 60000, 'z');
    // 06 00 is a reference to string 0, two bytes for each further element.
    for (int i = 0; i < 20000; ++i) bytes.insert(bytes.end(), {0x06, 0x00});
    const auto decoded = decodeAmf3(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    ASSERT_EQ(decoded.value().size(), 20001u);
    EXPECT_EQ(decoded.value()[0].sharedText(), decoded.value()[20000].sharedText());
}

TEST(MalformedAmf0, EachFaultIsNamedWithItsByte) {
    // Offsets count from the start of the whole input even after the switch to AMF3, so in 11 0B
    // the XML marker is at byte 1. Unlike in AMF3, a bad reference is reported at its marker: the
    // self reference gives 5, where the 07 stands. An empty name has to be followed by the object
    // end marker 09, so 03 00 00 05 fails at byte 3.
    const Bad cases[] = {
        {"truncated number", "00 3F", "truncated", 1},
        {"truncated string", "02 00 05 61", "truncated", 3},
        {"unknown marker", "13", "unknown AMF0 marker 0x13", 0},
        {"movie clip", "04", "movie clip", 0},
        {"record set", "0E", "record set", 0},
        {"XML document", "0F 00 00 00 00", "XML document", 0},
        {"stray object end", "09", "object end", 0},
        {"empty name without object end", "03 00 00 05", "object end", 3},
        {"reference out of range", "07 00 00", "AMF0 reference 0", 0},
        {"self reference", "0A 00 00 00 01 07 00 00", "still being read", 5},
        {"huge strict array", "0A FF FF FF FF 05", "cannot fit", 0},
        {"unterminated object", "03 00 01 61 05", "truncated", 5},
        {"bad AMF3 behind the switch", "11 0B", "XML", 1},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        expectRefused(decodeAmf0(hex(bad.bytes)), bad);
    }
}

TEST(MalformedAmf0, DeepNestingMixingBothEncodingsIsRefused) {
    // The depth counts across the switch: 60 AMF0 lists around 10 AMF3 lists.
    std::vector<std::uint8_t> mixed;
    // An AMF0 strict array has a four-byte count, here 1, so each level takes five bytes.
    for (int i = 0; i < 60; ++i) mixed.insert(mixed.end(), {0x0A, 0x00, 0x00, 0x00, 0x01});
    // This marker makes the next value AMF3. If the depth restarted here, the lists that follow
    // would count as 10 levels and not as 61 to 70.
    mixed.push_back(0x11);
    for (int i = 0; i < 10; ++i) mixed.insert(mixed.end(), {0x09, 0x03, 0x01});
    mixed.push_back(0x01);
    std::vector<std::uint8_t> plain;
    for (int i = 0; i < 100000; ++i) plain.insert(plain.end(), {0x0A, 0x00, 0x00, 0x00, 0x01});
    // Null is 05 in AMF0 but 01 in AMF3, hence the different endings of the two inputs.
    plain.push_back(0x05);
    for (const auto& bytes : {mixed, plain}) {
        const auto decoded = decodeAmf0(bytes);
        ASSERT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error().what.find("nested deeper"), std::string::npos);
    }
}

}  // namespace
}  // namespace veltrino::amf
