/*
 * Builds remoting messages and checks their targets and bodies, first on their own and then
 * through a whole encoded packet. A call puts its number in the response field as "/12", a reply
 * puts that text in front of "/onResult" or "/onStatus", and replyRoute reads the number and the
 * outcome back from it. The later tests pass such messages through encodePacket and decodePacket,
 * so the builders are also held to what the codec accepts.
 */
#include <gtest/gtest.h>

#include "protocol/amf/Codec.h"
#include "protocol/amf/Packet.h"
#include "protocol/amf/Remoting.h"

namespace veltrino::amf {
namespace {

TEST(Remoting, CallsAreNamedAndNumbered) {
    const Message call = makeCall("getUserInfoByUsername", 12, {"ann"});
    EXPECT_EQ(call.target, "Veltrino.getUserInfoByUsername");
    EXPECT_EQ(call.response, "/12");
    EXPECT_EQ(call.argumentList().at(0), Value("ann"));
    EXPECT_EQ(calledMethod(call.target), "getUserInfoByUsername");
    // Near misses of the prefix: none, nothing after the dot, no dot at all, another service, and
    // another character in the dot's place. They must give nullopt, not a shortened name.
    for (const char* target : {"checkIn", "Veltrino.", "Veltrino", "Other.checkIn", "VeltrinoXcheckIn"}) {
        EXPECT_EQ(calledMethod(target), std::nullopt) << target;
    }
}

TEST(Remoting, RepliesRouteBackToTheirCall) {
    const Message result = makeResult("/12", 1);
    EXPECT_EQ(result.target, "/12/onResult");
    EXPECT_EQ(result.response, "null");
    const Message status = makeStatus("/3", makeFault("Server.Error", "went wrong", "trace"));
    EXPECT_EQ(status.target, "/3/onStatus");
    EXPECT_EQ(status.body["level"], Value("error"));
    EXPECT_EQ(status.body["code"], Value("Server.Error"));
    EXPECT_EQ(status.body["description"], Value("went wrong"));
    EXPECT_EQ(status.body["details"], Value("trace"));

    // An empty sequence marks a target that must be refused; its fault flag is then not compared.
    const struct {
        const char* target;
        std::optional<std::uint32_t> sequence;
        bool fault;
    } routes[] = {
        {"/12/onResult", 12, false},
        {"/3/onStatus", 3, true},
        {"/0/onResult", 0, false},
        {"12/onResult", std::nullopt, false},
        {"/onResult", std::nullopt, false},
        {"/-1/onResult", std::nullopt, false},
        {"/1x/onResult", std::nullopt, false},
        {"/99999999999/onResult", std::nullopt, false},
        {"/1/onresult", std::nullopt, false},
    };
    // 99999999999 is over 4294967295, the largest 32-bit number, so it must be refused and not
    // wrapped into some other call's number. Zero is a valid number, and the suffix is matched by
    // exact case.
    for (const auto& r : routes) {
        const auto route = replyRoute(r.target);
        // The assertion leaves the test on a mismatch, so the sequence below is read only where
        // the row has one.
        ASSERT_EQ(route.has_value(), r.sequence.has_value()) << r.target;
        if (route) {
            EXPECT_EQ(route->sequence, *r.sequence) << r.target;
            EXPECT_EQ(route->fault, r.fault) << r.target;
        }
    }
}

TEST(Remoting, FaultSurvivesAPacketRoundTrip) {
    Packet packet;
    packet.messages.push_back(makeStatus("/1", makeFault("Code", "desc", "")));
    packet.messages.push_back(makeResult("/2", Value(nullptr)));
    const auto decoded = decodePacket(encodePacket(packet));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    EXPECT_EQ(decoded.value().messages[0].body, packet.messages[0].body);
    EXPECT_TRUE(replyRoute(decoded.value().messages[0].target)->fault);
    EXPECT_TRUE(decoded.value().messages[1].body.isNull());
}

// Wraps null in one-element arrays, one for each level: nested(0) is null itself and nested(2) is
// [[null]].
Value nested(int levels) {
    Value value(nullptr);
    for (int i = 0; i < levels; ++i) value = Value(Array{value});
    return value;
}

TEST(Remoting, WhatACallCanCarryItCanAlsoRead) {
    // The arguments list is one level itself: an argument may nest one level less than a value.
    Packet deepest;
    deepest.messages.push_back(makeCall("m", 1, {nested(kMaxDepth - 1)}));
    const auto decoded = decodePacket(encodePacket(deepest));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    EXPECT_EQ(decoded.value().messages[0].argumentList()[0], nested(kMaxDepth - 1));

    Packet tooDeep;
    // One level more than above: the arguments list and kMaxDepth arrays inside it make kMaxDepth
    // + 1. The encoder must throw at that point.
    tooDeep.messages.push_back(makeCall("m", 1, {nested(kMaxDepth)}));
    EXPECT_THROW(encodePacket(tooDeep), std::invalid_argument);
}

}  // namespace
}  // namespace veltrino::amf
