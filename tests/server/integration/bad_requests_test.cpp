/*
 * Sends the gateway requests it has to turn down and checks at which level each is answered: HTTP
 * 400 for bytes that do not decode, 413 for a body that is too big, and HTTP 200 carrying a
 * remoting fault for a packet that decodes but asks for something wrong. The last test stores
 * deeply nested beats and makes sure that later check-ins still get a remoting answer. Every test
 * ends by showing that the service still serves a normal check-in.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "protocol/amf/Codec.h"
#include "protocol/amf/Remoting.h"
#include "server/service/Fault.h"
#include "tests/support/live/LiveService.h"

namespace veltrino::server::testing {
namespace {

using amf::Value;

class BadRequests : public ::testing::Test {
protected:
    // Declared before alice because members are initialised in order and her sign-up needs the
    // running service.
    LiveService service;
    Player alice = service.signUp("alice");

    // After any bad request the service still answers a normal one.
    void expectStillServing() {
        // A check-in on each side of an empty body also catches a service that answers the 400 and
        // only then stops working.
        EXPECT_EQ(alice.checkIn().size(), 4u);
        EXPECT_EQ(alice.client->postBytes({}).status, 400);
        EXPECT_EQ(alice.checkIn().size(), 4u);
    }
};

TEST_F(BadRequests, UnreadablePacketsGet400WithTheReason) {
    amf::Packet packet;
    packet.messages.push_back(amf::makeCall("checkIn", 1, {alice.uid, ""}));
    const std::vector<std::uint8_t> valid = amf::encodePacket(packet);
    // The first two are cut from a packet that is otherwise valid, so only the missing bytes can
    // be at fault. Version and header count take two bytes each, so a cut after five leaves one
    // byte of the two-byte message count.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {valid.begin(), valid.end() - 3},                       // truncated
        {valid.begin(), valid.begin() + 5},                     // cut inside the envelope
        {0x00, 0x03, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x01},       // 65535 messages announced
        {0x00, 0x03, 0xFF, 0xFF, 0x00, 0x01, 'x', 0x00, 0xFF},  // 65535 headers announced
        {'{', '"', 'j', 's', 'o', 'n', '"', ':', '1', '}'},
    };
    for (const auto& bytes : bad) {
        const HttpResult reply = alice.client->postBytes(bytes);
        EXPECT_EQ(reply.status, 400);
        EXPECT_NE(reply.body.find("at byte"), std::string::npos) << reply.body;
    }
    expectStillServing();
}

TEST_F(BadRequests, OversizedPacketsAreRefusedUnread) {
    amf::Packet packet;
    // The call is well formed, so the 2 MiB string is the only reason to refuse it.
    packet.messages.push_back(amf::makeCall("checkIn", 1, {alice.uid, std::string(2 * 1024 * 1024, 'x')}));
    EXPECT_EQ(alice.client->postPacket(packet).status, 413);
    expectStillServing();
}

TEST_F(BadRequests, WrongArgumentsAndUnknownMethodsGetFaults) {
    struct Case {
        const char* method;
        std::vector<Value> args;
        const char* code;
    };
    const Case cases[] = {
        {"checkIn", {"not a number", ""}, faultcode::kBadArguments},
        {"checkIn", {}, faultcode::kBadArguments},
        {"updateGame2", {alice.uid}, faultcode::kBadArguments},
        {"updateUsername", {alice.uid, Value(amf::Array{1, 2})}, faultcode::kBadArguments},
        {"dropAllTables", {}, faultcode::kUnknownMethod},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(alice.faultCode(c.method, c.args), c.code);
    }

    // A strict array is required as the argument list.
    amf::Packet notAList;
    // Built as a normal call to get its target and response number, then given a plain string in
    // place of the list.
    amf::Message call = amf::makeCall("checkIn", 1, {});
    call.body = "text";
    call.arguments = false;
    notAList.messages.push_back(call);
    const HttpResult reply = alice.client->postPacket(notAList);
    ASSERT_EQ(reply.status, 200);
    const auto decoded = amf::decodePacket(
        std::span(reinterpret_cast<const std::uint8_t*>(reply.body.data()), reply.body.size()));
    ASSERT_TRUE(decoded.ok());
    // The reply's target is built from the call's response number, here 1; "/onStatus" marks a
    // fault where a success would end in "/onResult".
    EXPECT_EQ(decoded.value().messages.at(0).target, "/1/onStatus");
    EXPECT_EQ(decoded.value().messages.at(0).body["code"], Value(faultcode::kBadArguments));
    expectStillServing();
}

TEST_F(BadRequests, ADeeplyNestedSequenceNeverTurnsCheckInsIntoHttpErrors) {
    Player bob = service.signUp("bob");
    // Around the deepest the codec reads, which is deeper than a check-in reply can carry back.
    for (int depth = amf::kMaxDepth - 8; depth <= amf::kMaxDepth; ++depth) {
        SCOPED_TRACE(depth);
        Value deep = Value(amf::Array{1});
        // The innermost list already counts as one level, so depth - 1 wraps are left: depth 3
        // gives [[[1]]].
        for (int i = 1; i < depth; ++i) deep = Value(amf::Array{deep});
        try {
            // Whether the game is accepted or refused does not matter here, so the reply is not
            // looked at; what counts is the check-ins after it.
            alice.client->call("createNewGame2", newGameArguments(alice, "bob", "", deep));
        } catch (const std::invalid_argument&) {
            break;  // deeper than our own encoder writes
        }
        // Both players' check-ins still get a remoting answer (call() throws on anything else).
        alice.client->call("checkIn", {alice.uid, ""});
        bob.client->call("checkIn", {bob.uid, ""});
    }
    // carol has no part in the nested games, so she must get a full result, where alice and bob
    // were only required to get an answer.
    EXPECT_EQ(service.signUp("carol").checkIn().size(), 4u);
}

}  // namespace
}  // namespace veltrino::server::testing
