#include <gtest/gtest.h>

#include "protocol/amf/Packet.h"
#include "protocol/amf/Remoting.h"
#include "tests/support/Hex.h"

namespace veltrino::amf {
namespace {

using test::ascii;
using test::concat;
using test::hex;
using test::toHex;

// checkIn(7, "tok", {id: 7, name: "tok"}): one body, one set of AMF3 tables, so the third
// argument's value "tok" is string reference 0 written by the second argument.
const std::vector<std::uint8_t> kRequest = concat({
    hex("00 03 | 00 00 | 00 01"),                                     // version 3, no headers, one message
    hex("00 10"), ascii("Veltrino.checkIn"),                          // target
    hex("00 02"), ascii("/1"),                                        // response
    hex("00 00 00 1F"),                                               // body length: 31
    hex("0A 00 00 00 03"),                                            // strict array of three arguments
    hex("11 04 07"),                                                  // 7
    hex("11 06 07"), ascii("tok"),                                    // "tok" (string 0)
    hex("11 0A 0B 01 | 05 69 64 04 07 | 09 6E 61 6D 65 06 00 | 01"),  // {id: 7, name: ref 0}
});

// A result for "/1": version 0 as common gateways answer, body 0x11 + [true, "ok"].
const std::vector<std::uint8_t> kReply = concat({
    hex("00 00 | 00 00 | 00 01"),
    hex("00 0B"),
    ascii("/1/onResult"),
    hex("00 04"),
    ascii("null"),
    hex("00 00 00 09"),
    hex("11 09 05 01 03 06 05 6F 6B"),
});

TEST(PacketGolden, RequestAsTheClientSendsIt) {
    Packet packet;
    packet.messages.push_back(makeCall("checkIn", 1, {7, "tok", Value(Object{{"id", 7}, {"name", "tok"}})}));
    EXPECT_EQ(toHex(encodePacket(packet)), toHex(kRequest));

    const auto decoded = decodePacket(kRequest);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    const Message& message = decoded.value().messages.at(0);
    EXPECT_EQ(message.target, "Veltrino.checkIn");
    EXPECT_EQ(message.response, "/1");
    EXPECT_TRUE(message.arguments);
    ASSERT_EQ(message.argumentList().size(), 3u);
    EXPECT_EQ(message.argumentList()[2]["name"], Value("tok"));
}

TEST(PacketGolden, ReplyAsTheServiceSendsIt) {
    Packet packet;
    packet.version = 0;
    packet.messages.push_back(makeResult("/1", Value(Array{true, "ok"})));
    EXPECT_EQ(toHex(encodePacket(packet)), toHex(kReply));

    const auto decoded = decodePacket(kReply);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    EXPECT_EQ(decoded.value().version, 0);
    EXPECT_EQ(decoded.value().messages.at(0).body, Value(Array{true, "ok"}));
    EXPECT_FALSE(decoded.value().messages.at(0).arguments);
}

TEST(PacketGolden, HeadersCarryAnAmf0ValueWithTheirOwnTables) {
    Packet packet;
    packet.headers.push_back({"sessionToken", true, "abc"});
    packet.messages.push_back(makeResult("/2", "abc"));
    const auto bytes = encodePacket(packet);
    EXPECT_EQ(toHex(bytes), toHex(concat({
                                hex("00 03 | 00 01"),
                                hex("00 0C"),
                                ascii("sessionToken"),
                                hex("01 | 00 00 00 06 | 02 00 03"),
                                ascii("abc"),
                                hex("00 01"),
                                hex("00 0B"),
                                ascii("/2/onResult"),
                                hex("00 04"),
                                ascii("null"),
                                // the body's tables start empty: "abc" is inline again
                                hex("00 00 00 06 | 11 06 07"),
                                ascii("abc"),
                            })));
    const auto decoded = decodePacket(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    EXPECT_EQ(decoded.value().headers.at(0).name, "sessionToken");
    EXPECT_TRUE(decoded.value().headers.at(0).mustUnderstand);
    EXPECT_EQ(decoded.value().headers.at(0).value, Value("abc"));
}

TEST(PacketGolden, AHeaderObjectWithAnUnnamedMemberWritesBackInAmf3) {
    // A header holding an AMF3 object whose one sealed member has an empty name: AMF0 cannot name
    // it (an empty name ends its member lists), so it is written back after the switch to AMF3.
    const auto bytes = hex("00 03 | 00 01 | 00 02 61 62 | 00 | 00 00 00 06 | 11 0A 13 01 01 01 | 00 00");
    ASSERT_EQ(bytes.size(), 21u);
    const auto decoded = decodePacket(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    const auto written = encodePacket(decoded.value());
    EXPECT_EQ(toHex(written), toHex(bytes));
    const auto again = decodePacket(written);
    ASSERT_TRUE(again.ok()) << again.error().message();
    EXPECT_EQ(again.value().headers.at(0).value, decoded.value().headers.at(0).value);
}

TEST(PacketGolden, DeclaredLengthsOfZeroOrUnknownAreParsedByContent) {
    for (const char* length : {"00 00 00 00", "FF FF FF FF", "00 00 01 00"}) {
        SCOPED_TRACE(length);
        auto bytes = kReply;
        const auto lengthAt = bytes.size() - 9 - 4;
        const auto declared = hex(length);
        std::copy(declared.begin(), declared.end(), bytes.begin() + static_cast<std::ptrdiff_t>(lengthAt));
        const auto decoded = decodePacket(bytes);
        ASSERT_TRUE(decoded.ok()) << decoded.error().message();
        EXPECT_EQ(decoded.value().messages.at(0).body, Value(Array{true, "ok"}));
    }
}

TEST(PacketGolden, SeveralMessagesEachWithFreshTables) {
    Packet packet;
    packet.messages.push_back(makeCall("a", 1, {"same"}));
    packet.messages.push_back(makeCall("b", 2, {"same"}));
    const auto bytes = encodePacket(packet);
    const auto decoded = decodePacket(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    ASSERT_EQ(decoded.value().messages.size(), 2u);
    EXPECT_EQ(decoded.value().messages[1].target, "Veltrino.b");
    EXPECT_EQ(decoded.value().messages[1].argumentList().at(0), Value("same"));
    // The second body writes "same" inline: a reader with fresh tables per body can take it.
    const auto tail = std::vector<std::uint8_t>(bytes.end() - 6, bytes.end());
    EXPECT_EQ(toHex(tail), "06 09 73 61 6D 65");
}

}  // namespace
}  // namespace veltrino::amf
