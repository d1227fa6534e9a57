/*
 * Tests the gateway that decodes a packet of calls, runs each on a backend and encodes the
 * replies. The backend is a fake: tests script methods and tokens by name, send real encoded bytes
 * and then look both at the decoded reply and at what the backend recorded. Two paths are covered:
 * handle, which runs the calls in the ordinary way, and handleAtOnce, which answers only what
 * needs no store and otherwise declines. The backend's records last for a whole test, so several
 * tests clear them between packets before counting calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/amf/Codec.h"
#include "protocol/amf/Packet.h"
#include "protocol/amf/Remoting.h"
#include "protocol/gateway/WireNames.h"
#include "server/remoting/GatewayBackend.h"
#include "server/remoting/RemotingGateway.h"

namespace veltrino::server {
namespace {

using amf::Value;

struct Call {
    CallContext context;
    std::string method;
    std::vector<Value> args;
};

// Scripted methods by name; every call and every token lookup is recorded.
class FakeBackend : public GatewayBackend {
public:
    using Method = std::function<CallResult(const std::vector<Value>&)>;

    CallResult call(const CallContext& context, std::string_view method,
                    const std::vector<Value>& args) override {
        // Recorded before the lookup, so a method that does not exist still counts as having
        // reached the backend.
        calls.push_back({context, std::string(method), args});
        const auto found = methods.find(std::string(method));
        if (found == methods.end())
            throw Fault(faultcode::kUnknownMethod, "no method " + std::string(method));
        return found->second(args);
    }
    // Three outcomes matter to the gateway: an account, nullopt for a token nobody holds, and an
    // exception when the store can't be asked, which must not pass for an unknown token.
    std::optional<std::int64_t> sessionAccount(std::string_view token) override {
        if (sessionsFail) throw std::runtime_error("database unreachable");
        const auto found = tokens.find(std::string(token));
        return found == tokens.end() ? std::nullopt : std::optional(found->second);
    }
    // The token is made from the account id, so a test can tell whom a session was issued for: 17
    // gives issued-for-17.
    std::string issueSession(std::int64_t uid) override { return "issued-for-" + std::to_string(uid); }
    // Only records the token; it stays in tokens, so a test can send the same session again after
    // it was ended.
    void revokeSession(std::string_view token) override { revoked.emplace_back(token); }
    [[nodiscard]] bool signsIn(std::string_view method) const override { return method == "signIn"; }
    // Reads a map of its own, so a test can have a token that the store knows but memory does not.
    std::optional<std::int64_t> rememberedSession(std::string_view token) override {
        const auto found = remembered.find(std::string(token));
        return found == remembered.end() ? std::nullopt : std::optional(found->second);
    }
    // nullopt declines the call. Accepted calls are recorded in atOnceContexts and not in calls,
    // which lets a test see which path ran. A name put in atOnce must also be scripted, or
    // methods.at throws.
    std::optional<CallResult> callAtOnce(const CallContext& context, std::string_view method,
                                         const std::vector<Value>& args) override {
        if (!atOnce.contains(std::string(method))) return std::nullopt;
        atOnceContexts.push_back(context);
        return methods.at(std::string(method))(args);
    }

    std::map<std::string, Method> methods;
    std::map<std::string, std::int64_t> tokens;
    std::map<std::string, std::int64_t> remembered;  // tokens known without the store
    std::set<std::string> atOnce;                    // methods answered from memory
    std::vector<CallContext> atOnceContexts;
    std::vector<Call> calls;
    std::vector<std::string> revoked;
    bool sessionsFail = false;
};

amf::Packet packetOf(std::vector<amf::Message> messages, std::vector<amf::Header> headers = {}) {
    amf::Packet packet;
    packet.headers = std::move(headers);
    packet.messages = std::move(messages);
    return packet;
}

class Gateway : public ::testing::Test {
protected:
    Gateway() {
        backend.methods["echo"] = [](const std::vector<Value>& args) {
            return CallResult{Value(amf::Array(args)), std::nullopt};
        };
        // The second value of the result is the account to open a session for. It is taken from
        // the first argument, so signIn without arguments throws.
        backend.methods["signIn"] = [](const std::vector<Value>& args) {
            return CallResult{Value(amf::Array{args.at(0), "name"}), args.at(0).asInteger()};
        };
        backend.methods["logOut"] = [](const std::vector<Value>&) {
            CallResult result{true, std::nullopt};
            result.endsSession = true;
            return result;
        };
        // A Fault is a refusal meant for the client, so its code is passed on; the exception
        // thrown by crash below is an internal failure and is reported as Veltrino.ServerError.
        backend.methods["refuse"] = [](const std::vector<Value>&) -> CallResult {
            throw Fault(faultcode::kNotAllowed, "not your game");
        };
        backend.methods["crash"] = [](const std::vector<Value>&) -> CallResult {
            throw std::runtime_error("disk I/O error in table games");
        };
        // A stored value nested deeper than the codec will write.
        backend.methods["tooDeep"] = [](const std::vector<Value>&) {
            // One array here and kMaxDepth + 1 around it make kMaxDepth + 2 levels. The call
            // itself succeeds; the failure comes when the reply is written.
            Value deep(amf::Array{1});
            for (int i = 0; i < amf::kMaxDepth + 1; ++i) deep = Value(amf::Array{deep});
            return CallResult{deep, std::nullopt};
        };
        // A damaged stored value, sent on as the bytes it was kept as.
        backend.methods["damaged"] = [](const std::vector<Value>&) {
            return CallResult{Value(amf::Array{1, Value::encoded("\x09\x05\x01\x04")}), std::nullopt};
        };
    }

    // Runs the packet through the gateway and decodes the reply, which must be a packet.
    amf::Packet exchange(const amf::Packet& request) {
        const GatewayReply reply = gateway.handle(amf::encodePacket(request));
        const auto* bytes = std::get_if<amf::PacketBytes>(&reply);
        if (bytes == nullptr) {
            // ADD_FAILURE does not leave the function, so an empty packet is returned and a
            // caller's check on the number of messages can stop the test.
            ADD_FAILURE() << "bad packet: " << std::get<BadPacket>(reply).description;
            return {};
        }
        auto decoded = amf::decodePacket(bytes->joined());
        if (!decoded) {
            ADD_FAILURE() << "reply does not decode: " << decoded.error().message();
            return {};
        }
        return std::move(decoded).value();
    }

    // Declared before the gateway, which works on this same object: scripts and tokens added later
    // in a test take effect.
    FakeBackend backend;
    RemotingGateway gateway{backend};
};

TEST_F(Gateway, AnswersEachMessageOnItsOwnResponseUri) {
    // A refusal is placed between two good calls to show that it neither stops the third nor
    // shifts the answers: calls 1, 2 and 3 answer to /1, /2 and /3.
    const amf::Packet reply = exchange(packetOf({
        amf::makeCall("echo", 1, {7, "seven", Value(amf::Array{1, 2})}),
        amf::makeCall("refuse", 2, {}),
        amf::makeCall("echo", 3, {}),
    }));
    ASSERT_EQ(reply.messages.size(), 3u);
    EXPECT_EQ(reply.messages[0].target, "/1/onResult");
    EXPECT_EQ(reply.messages[0].response, "null");
    EXPECT_EQ(reply.messages[0].body, Value(amf::Array{7, "seven", Value(amf::Array{1, 2})}));
    EXPECT_EQ(reply.messages[1].target, "/2/onStatus");
    EXPECT_EQ(reply.messages[2].target, "/3/onResult");
    EXPECT_EQ(reply.messages[2].body, Value(amf::Array{}));
    ASSERT_EQ(backend.calls.size(), 3u);
    EXPECT_EQ(backend.calls[0].method, "echo");
    EXPECT_EQ(backend.calls[1].method, "refuse");
    EXPECT_TRUE(reply.headers.empty()) << "no session was asked for";
}

TEST_F(Gateway, RefusedAndFailedCallsBecomeFaultObjects) {
    // Three calls the gateway must turn down by itself: a body that is not an argument list, a
    // target of another service and a target with no service name.
    amf::Message notAList = amf::makeCall("echo", 5, {});
    notAList.body = "just text";
    notAList.arguments = false;
    amf::Message otherService = amf::makeCall("echo", 6, {});
    otherService.target = "Other.echo";
    amf::Message bare = amf::makeCall("echo", 7, {});
    bare.target = "echo";
    struct Case {
        amf::Message call;
        const char* code;
        bool reachesBackend;
    };
    // noSuchMethod and the two odd targets share one fault code; only the backend's record shows
    // that the first was asked for and the others were stopped earlier.
    const Case cases[] = {
        {amf::makeCall("refuse", 1, {}), faultcode::kNotAllowed, true},
        {amf::makeCall("noSuchMethod", 2, {}), faultcode::kUnknownMethod, true},
        {amf::makeCall("crash", 3, {}), "Veltrino.ServerError", true},
        {notAList, faultcode::kBadArguments, false},
        {otherService, faultcode::kUnknownMethod, false},
        {bare, faultcode::kUnknownMethod, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.target);
        backend.calls.clear();
        const amf::Packet reply = exchange(packetOf({c.call}));
        ASSERT_EQ(reply.messages.size(), 1u);
        EXPECT_EQ(reply.messages[0].target, c.call.response + "/onStatus");
        const Value& body = reply.messages[0].body;
        EXPECT_EQ(body["level"], Value("error"));
        EXPECT_EQ(body["code"], Value(c.code));
        EXPECT_TRUE(body["description"].isString() && !body["description"].asString().empty());
        EXPECT_EQ(body["details"], Value(c.call.target));
        EXPECT_EQ(backend.calls.size(), c.reachesBackend ? 1u : 0u);
    }
}

TEST_F(Gateway, InternalFailuresStayOutOfTheReply) {
    const amf::Packet reply = exchange(packetOf({amf::makeCall("crash", 1, {})}));
    ASSERT_EQ(reply.messages.size(), 1u);
    EXPECT_EQ(reply.messages[0].body["description"].asString().find("disk"), std::string::npos);
}

TEST_F(Gateway, AReplyThatCannotBeWrittenFaultsAloneAndTheOthersStillAnswer) {
    // Both methods return normally and fail only while the reply is written, beside the answer to
    // call 1, which must come through whole.
    for (const char* method : {"tooDeep", "damaged"}) {
        SCOPED_TRACE(method);
        const amf::Packet reply =
            exchange(packetOf({amf::makeCall("echo", 1, {1}), amf::makeCall(method, 2, {})}));
        ASSERT_EQ(reply.messages.size(), 2u);
        EXPECT_EQ(reply.messages[0].target, "/1/onResult");
        EXPECT_EQ(reply.messages[0].body, Value(amf::Array{1}));
        EXPECT_EQ(reply.messages[1].target, "/2/onStatus");
        EXPECT_EQ(reply.messages[1].body["code"], Value("Veltrino.ServerError"));
    }
}

TEST_F(Gateway, ReadsTheSessionAndFacebookHeaders) {
    backend.tokens["good-token"] = 42;
    const std::string session(wire::kSessionHeader);
    const std::string facebook(wire::kFacebookTokenHeader);
    struct Case {
        std::vector<amf::Header> headers;
        std::optional<std::int64_t> uid;
        std::string facebookToken;
    };
    // Only a text value under the session header counts. An unknown token and a number give no
    // account, and a good token under another header name is not looked at. The calls still run,
    // just without a session.
    const Case cases[] = {
        {{}, std::nullopt, ""},
        {{{session, false, "good-token"}}, 42, ""},
        {{{session, true, "expired-token"}}, std::nullopt, ""},
        {{{session, false, 42}}, std::nullopt, ""},  // a token is text; anything else is no session
        {{{"Credentials", false, "good-token"}, {facebook, false, "fb-access"}}, std::nullopt, "fb-access"},
    };
    for (const Case& c : cases) {
        backend.calls.clear();
        exchange(packetOf({amf::makeCall("echo", 1, {}), amf::makeCall("echo", 2, {})}, c.headers));
        ASSERT_EQ(backend.calls.size(), 2u);
        for (const Call& call : backend.calls) {
            EXPECT_EQ(call.context.sessionUid, c.uid);
            EXPECT_EQ(call.context.facebookAccessToken, c.facebookToken);
        }
    }
}

TEST_F(Gateway, ASessionThatCannotBeCheckedFaultsEveryCallAndRunsNone) {
    // An outage must not look like a missing session: the calls would then run as if nobody were
    // signed in. So each call gets a fault and none reaches the backend.
    backend.sessionsFail = true;
    const amf::Packet reply = exchange(packetOf({amf::makeCall("echo", 1, {}), amf::makeCall("echo", 2, {})},
                                                {{std::string(wire::kSessionHeader), false, "token"}}));
    ASSERT_EQ(reply.messages.size(), 2u);
    for (const amf::Message& message : reply.messages) {
        EXPECT_EQ(message.body["code"], Value("Veltrino.ServerError")) << message.target;
    }
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(Gateway, IssuesASessionHeaderWhenTheServiceAsks) {
    // 17 is the account signIn reports; it comes back in the packet's header as issued-for-17,
    // while the body holds only what the method returned.
    const amf::Packet reply = exchange(packetOf({amf::makeCall("signIn", 1, {17})}));
    ASSERT_EQ(reply.headers.size(), 1u);
    EXPECT_EQ(reply.headers[0].name, wire::kSessionHeader);
    EXPECT_FALSE(reply.headers[0].mustUnderstand);
    EXPECT_EQ(reply.headers[0].value, Value("issued-for-17"));
    EXPECT_EQ(reply.messages.at(0).body, Value(amf::Array{17, "name"}));

    const amf::Packet refused = exchange(packetOf({amf::makeCall("refuse", 1, {})}));
    EXPECT_TRUE(refused.headers.empty());
}

TEST_F(Gateway, ALogOutOrANewSignInEndsTheSessionTheDeviceSent) {
    backend.tokens = {{"old", 7}};
    const std::vector<amf::Header> session{{std::string(wire::kSessionHeader), false, "old"}};
    // An ordinary call leaves the session alone; logOut and signIn each end the one that was sent,
    // so old is recorded twice.
    exchange(packetOf({amf::makeCall("echo", 1, {})}, session));
    EXPECT_TRUE(backend.revoked.empty());
    exchange(packetOf({amf::makeCall("logOut", 1, {})}, session));
    EXPECT_EQ(backend.revoked, std::vector<std::string>{"old"});
    const amf::Packet signedIn = exchange(packetOf({amf::makeCall("signIn", 1, {8})}, session));
    EXPECT_EQ(backend.revoked, (std::vector<std::string>{"old", "old"}));
    ASSERT_EQ(signedIn.headers.size(), 1u);
    EXPECT_EQ(signedIn.headers[0].value, Value("issued-for-8"));
    exchange(packetOf({amf::makeCall("logOut", 1, {})}));
    EXPECT_EQ(backend.revoked.size(), 2u) << "no session sent, none to end";
}

TEST_F(Gateway, SignInsRunOnlyOnTheSignInWorkersAndCarryTheClientAddress) {
    // The sign-in is the second call, so holdsSignIn has to look past the first one.
    const auto signIn =
        amf::encodePacket(packetOf({amf::makeCall("echo", 1, {}), amf::makeCall("signIn", 2, {5})}));
    const auto game = amf::encodePacket(packetOf({amf::makeCall("echo", 1, {})}));
    EXPECT_TRUE(gateway.holdsSignIn(signIn));
    EXPECT_FALSE(gateway.holdsSignIn(game));
    EXPECT_FALSE(gateway.holdsSignIn(std::vector<std::uint8_t>{0x00, 0x03}));

    // The second field of the origin tells whether a sign-in worker is handling the packet. Off
    // those workers the echo still runs and signIn alone is refused, before the backend sees it.
    const GatewayReply onGameWorker = gateway.handle(signIn, PacketOrigin{"192.0.2.1", false});
    const auto reply = amf::decodePacket(std::get<amf::PacketBytes>(onGameWorker).joined());
    ASSERT_TRUE(reply.ok());
    EXPECT_TRUE(reply.value().messages.at(1).target.ends_with("/onStatus"))
        << "refused off the sign-in workers";
    EXPECT_TRUE(reply.value().headers.empty());
    ASSERT_EQ(backend.calls.size(), 1u) << "only the echo ran";
    EXPECT_EQ(backend.calls[0].context.clientAddress, "192.0.2.1");
    (void)gateway.handle(signIn, PacketOrigin{"192.0.2.1", true});
    EXPECT_EQ(backend.calls.back().method, "signIn");
}

TEST_F(Gateway, RefusesUnreadablePacketsWithoutCallingAnything) {
    // Holds a header, numbers, text, an object and two calls, so that the cuts below fall inside
    // each kind of part.
    const std::vector<std::uint8_t> valid =
        amf::encodePacket(packetOf({amf::makeCall("echo", 1, {1, "two", Value(amf::Object{{"three", 3}})}),
                                    amf::makeCall("echo", 2, {})},
                                   {{std::string(wire::kSessionHeader), false, "token"}}));
    std::vector<std::vector<std::uint8_t>> bad;
    // Each proper prefix, from no bytes to all but the last one.
    for (std::size_t length = 0; length < valid.size(); ++length)
        bad.emplace_back(valid.begin(), valid.begin() + length);
    bad.push_back({0x00, 0x03, 0xFF, 0xFF});              // 65535 headers announced, none there
    bad.push_back({0x00, 0x03, 0x00, 0x00, 0xFF, 0xFF});  // 65535 messages announced, none there
    bad.push_back({'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P'});
    std::vector<std::uint8_t> trailing = valid;
    trailing.push_back(0x00);
    bad.push_back(trailing);

    for (const auto& bytes : bad) {
        const GatewayReply reply = gateway.handle(bytes);
        const auto* refused = std::get_if<BadPacket>(&reply);
        ASSERT_NE(refused, nullptr) << "accepted " << bytes.size() << " bytes";
        EXPECT_NE(refused->description.find("at byte"), std::string::npos) << refused->description;
    }
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(Gateway, RefusesAPacketOfMoreCallsThanTheCapWithoutCallingAny) {
    // The cap itself is still accepted; one more call refuses the whole packet, with none of its
    // calls run.
    std::vector<amf::Message> calls;
    for (std::uint32_t i = 1; i <= RemotingGateway::kMostCallsPerPacket; ++i)
        calls.push_back(amf::makeCall("echo", i, {}));
    EXPECT_EQ(exchange(packetOf(calls)).messages.size(), RemotingGateway::kMostCallsPerPacket);
    backend.calls.clear();

    calls.push_back(amf::makeCall("echo", RemotingGateway::kMostCallsPerPacket + 1, {}));
    const auto bytes = amf::encodePacket(packetOf(calls));
    const GatewayReply reply = gateway.handle(bytes);
    const auto* refused = std::get_if<BadPacket>(&reply);
    ASSERT_NE(refused, nullptr);
    EXPECT_NE(refused->description.find("at most"), std::string::npos) << refused->description;
    backend.atOnce = {"echo"};
    EXPECT_FALSE(gateway.handleAtOnce(bytes));
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(Gateway, AnswersAtOnceOnlyAPacketWhoseEveryCallCanBe) {
    // refuse and signIn are allowed here so that the packets below are declined for what their
    // calls return, not for their names; crash is left out to stand for a call that needs the
    // store.
    backend.atOnce = {"echo", "refuse", "signIn"};
    backend.remembered["known"] = 7;
    // known is in both maps so that the two paths can be compared; stored is missing from
    // remembered, and forged is in neither.
    backend.tokens = {{"known", 7}, {"stored", 8}};
    const auto session = [](const char* token) {
        return std::vector<amf::Header>{{std::string(wire::kSessionHeader), false, token}};
    };
    const auto bytes = [](const amf::Packet& packet) { return amf::encodePacket(packet); };

    const auto packet =
        bytes(packetOf({amf::makeCall("echo", 1, {7}), amf::makeCall("echo", 2, {"x"})}, session("known")));
    const auto answered = gateway.handleAtOnce(packet);
    ASSERT_TRUE(answered);
    // handle adds nothing to atOnceContexts, so the two contexts counted next come from
    // handleAtOnce alone.
    EXPECT_EQ(answered->joined(), std::get<amf::PacketBytes>(gateway.handle(packet)).joined())
        << "the same reply either way";
    ASSERT_EQ(backend.atOnceContexts.size(), 2u);
    EXPECT_EQ(backend.atOnceContexts[0].sessionUid, 7);
    // Drops the two echoes that handle just ran, so the last check counts only calls made while
    // declining.
    backend.calls.clear();

    // Declining is an empty result, not a fault: the caller can still pass the same bytes to
    // handle.
    const struct {
        const char* name;
        std::vector<std::uint8_t> packet;
    } declined[] = {
        {"a session only the store knows",
         bytes(packetOf({amf::makeCall("echo", 1, {})}, session("stored")))},
        {"an unknown session", bytes(packetOf({amf::makeCall("echo", 1, {})}, session("forged")))},
        {"one call that needs the store",
         bytes(packetOf({amf::makeCall("echo", 1, {}), amf::makeCall("crash", 2, {})}))},
        {"a refusal", bytes(packetOf({amf::makeCall("refuse", 1, {})}))},
        {"a reply that issues a session", bytes(packetOf({amf::makeCall("signIn", 1, {5})}))},
        {"a large packet", bytes(packetOf({amf::makeCall("echo", 1, {std::string(4096, 'x')})}))},
        {"an unreadable packet", {0x00, 0x03, 0x00}},
    };
    for (const auto& each : declined) {
        EXPECT_FALSE(gateway.handleAtOnce(each.packet)) << each.name;
    }
    EXPECT_TRUE(backend.calls.empty()) << "declining runs nothing on the ordinary path";
}

}  // namespace
}  // namespace veltrino::server
