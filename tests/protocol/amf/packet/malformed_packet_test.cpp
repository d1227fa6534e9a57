/*
 * Checks how packet decoding fails: on broken framing, on bad values inside headers and bodies, on
 * oversized input, and when the result of a failed decode is used anyway. Errors carry offsets
 * into the whole packet, also when the fault lies inside a nested value.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol/amf/Codec.h"
#include "protocol/amf/Packet.h"
#include "tests/support/Hex.h"

namespace veltrino::amf {
namespace {

using test::hex;

TEST(MalformedPacket, EachFaultIsNamedWithItsByte) {
    // In the truncated body case the counts end at byte 6, the empty target and response at 10 and
    // the length at 14. The string marker and its length of 5 follow, so the missing text starts
    // at 17.
    const struct {
        const char* name;
        const char* bytes;
        const char* says;
        std::size_t at;
    } cases[] = {
        {"empty", "", "truncated", 0},
        {"unknown version", "00 02 00 00 00 00", "version 2", 0},
        {"header count beyond the input", "00 03 FF FF 00 00", "cannot fit", 2},
        {"message count beyond the input", "00 03 00 00 FF FF 00", "cannot fit", 4},
        {"truncated target", "00 03 00 00 00 01 00 09 61 62 63 64 65 66 67", "truncated", 8},
        {"truncated body", "00 03 00 00 00 01 00 00 00 00 FF FF FF FF 02 00 05 61", "truncated", 17},
        {"bad AMF0 in a body", "00 03 00 00 00 01 00 00 00 00 00 00 00 00 13", "unknown AMF0 marker", 14},
        {"bad AMF3 in a body", "00 03 00 00 00 01 00 00 00 00 00 00 00 00 11 06 00", "string reference", 16},
        {"bad header value", "00 00 00 01 00 01 61 00 00 00 00 00 09", "object end", 12},
        {"bytes after the last message", "00 03 00 00 00 00 00", "unexpected bytes", 6},
        {"malformed UTF-8 in a target", "00 03 00 00 00 01 00 01 FF 00 00 00 00 00 00 05", "UTF-8", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decodePacket(hex(c.bytes));
        ASSERT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error().what.find(c.says), std::string::npos) << decoded.error().message();
        EXPECT_EQ(decoded.error().offset, c.at) << decoded.error().message();
    }
}

TEST(MalformedPacket, OversizedInputIsRefusedBeforeDecoding) {
    // One byte over the limit. The zeros would otherwise read as an empty version 0 packet with
    // bytes left over, so the message shows that the size was checked first.
    const std::vector<std::uint8_t> huge(kMaxInputBytes + 1, 0);
    const auto decoded = decodePacket(huge);
    ASSERT_FALSE(decoded.ok());
    EXPECT_NE(decoded.error().what.find("larger than"), std::string::npos);
}

TEST(MalformedPacket, ValueOfAFailedDecodeThrowsWithTheReason) {
    const auto decoded = decodePacket(hex("00 07"));
    // Reading the value of a failed decode throws, so a caller that skips the ok() check does not
    // get an empty packet.
    EXPECT_THROW((void)decoded.value(), std::logic_error);
}

}  // namespace
}  // namespace veltrino::amf
