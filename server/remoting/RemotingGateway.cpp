#include "server/remoting/RemotingGateway.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "protocol/amf/Packet.h"
#include "protocol/amf/Remoting.h"
#include "protocol/gateway/WireNames.h"
#include "server/logging/Log.h"
#include "server/remoting/GatewayBackend.h"

namespace veltrino::server {
namespace {

constexpr std::string_view kServerError = "Veltrino.ServerError";
constexpr std::string_view kTryAgain = "the service could not complete the call, try again";
// Larger packets carry turns and the like, which need the store anyway: not even read at once.
constexpr std::size_t kAtOnceBytes = 2048;
constexpr std::size_t kSignInBytes = 16 * 1024;

std::optional<std::string> sessionTokenOf(const amf::Packet& request) {
    for (const amf::Header& header : request.headers) {
        if (header.name == wire::kSessionHeader && header.value.isString()) return header.value.asString();
    }
    return std::nullopt;
}

// The session and Facebook token of the request; an unknown or expired token is simply no session.
CallContext contextOf(const amf::Packet& request, GatewayBackend& backend, const PacketOrigin& origin) {
    CallContext context;
    context.clientAddress = origin.clientAddress;
    for (const amf::Header& header : request.headers) {
        if (!header.value.isString()) continue;
        if (header.name == wire::kSessionHeader)
            context.sessionUid = backend.sessionAccount(header.value.asString());
        if (header.name == wire::kFacebookTokenHeader) context.facebookAccessToken = header.value.asString();
    }
    return context;
}

amf::Message fault(const amf::Message& call, std::string_view code, std::string_view description) {
    return amf::makeStatus(call.response, amf::makeFault(code, description, call.target));
}

// One call in, one reply out; refusals and failures become onStatus replies, never exceptions.
// What the calls of a packet ask of its session.
struct SessionChange {
    std::optional<std::int64_t> issueFor;
    bool end = false;
};

amf::Message answer(const amf::Message& call, const CallContext& context, GatewayBackend& backend,
                    const PacketOrigin& origin, SessionChange& session) {
    const auto method = amf::calledMethod(call.target);
    if (!method) return fault(call, faultcode::kUnknownMethod, "the target must be Veltrino.{method}");
    if (!call.arguments) return fault(call, faultcode::kBadArguments, "the arguments must be a strict array");
    if (!origin.signInWorker && backend.signsIn(*method))
        return fault(call, faultcode::kBadArguments, "a sign-in must come in a small packet");
    try {
        CallResult result = backend.call(context, *method, call.argumentList());
        if (result.issueSessionFor) session.issueFor = result.issueSessionFor;
        if (result.endsSession) session.end = true;
        return amf::makeResult(call.response, std::move(result.body));
    } catch (const Fault& refused) {
        return fault(call, refused.code(), refused.description());
    } catch (const std::exception& e) {
        // Not the caller's fault: the details stay in our log.
        logLine(std::string("call ") + call.target + " failed: " + e.what());
        return fault(call, kServerError, kTryAgain);
    }
}

// Stored values may be nested too deeply to be sent (the codec refuses them). Only the replies
// that cannot be written become faults; the other calls of the packet keep their answers.
amf::PacketBytes encodeReply(amf::Packet& reply, const std::vector<amf::Message>& calls) {
    try {
        return amf::encodePacketSharing(reply);
    } catch (const std::invalid_argument& e) {
        logLine(std::string("reply could not be encoded: ") + e.what());
    }
    for (std::size_t i = 0; i < reply.messages.size(); ++i) {
        amf::Packet single;
        single.messages.push_back(reply.messages[i]);
        try {
            amf::encodePacket(single);
        } catch (const std::invalid_argument&) {
            reply.messages[i] = fault(calls[i], kServerError, "the reply could not be encoded");
        }
    }
    return amf::encodePacketSharing(reply);
}

}  // namespace

bool RemotingGateway::holdsSignIn(std::span<const std::uint8_t> packet) const {
    if (packet.size() > kSignInBytes) return false;
    const amf::Decoded<amf::Packet> decoded = amf::decodePacket(packet);
    if (!decoded) return false;
    for (const amf::Message& call : decoded.value().messages) {
        if (const auto method = amf::calledMethod(call.target); method && backend_.signsIn(*method))
            return true;
    }
    return false;
}

GatewayReply RemotingGateway::handle(std::span<const std::uint8_t> packet, const PacketOrigin& origin) const {
    amf::Decoded<amf::Packet> decoded = amf::decodePacket(packet);
    if (!decoded) return BadPacket{decoded.error().message()};
    const amf::Packet& request = decoded.value();
    if (request.messages.size() > mostCalls_) {
        return BadPacket{"a packet holds at most " + std::to_string(mostCalls_) + " calls, this one " +
                         std::to_string(request.messages.size())};
    }

    // A session that cannot be checked (the database is down) fails every call of the packet the
    // same way as a call that fails, so the client sees a fault to retry, not a broken exchange.
    std::optional<CallContext> context;
    try {
        context = contextOf(request, backend_, origin);
    } catch (const std::exception& e) {
        logLine(std::string("session check failed: ") + e.what());
    }
    SessionChange session;
    amf::Packet reply;
    reply.version = request.version;
    for (const amf::Message& call : request.messages) {
        reply.messages.push_back(context ? answer(call, *context, backend_, origin, session)
                                         : fault(call, kServerError, kTryAgain));
    }
    // A sign-in replaces the device's session, and a log-out ends it: either way the token it sent
    // is worth nothing from now on.
    if (session.issueFor || session.end) {
        if (const auto old = sessionTokenOf(request)) backend_.revokeSession(*old);
    }
    if (session.issueFor) {
        reply.headers.push_back(
            amf::Header{std::string(wire::kSessionHeader), false, backend_.issueSession(*session.issueFor)});
    }
    return encodeReply(reply, request.messages);
}

std::optional<amf::PacketBytes> RemotingGateway::handleAtOnce(std::span<const std::uint8_t> packet) const {
    if (packet.size() > kAtOnceBytes) return std::nullopt;
    // Anything unusual (a bad packet, a refusal, a failure) declines, and handle() answers it.
    try {
        const amf::Decoded<amf::Packet> decoded = amf::decodePacket(packet);
        if (!decoded) return std::nullopt;
        const amf::Packet& request = decoded.value();
        if (request.messages.size() > mostCalls_) return std::nullopt;
        CallContext context;
        for (const amf::Header& header : request.headers) {
            if (!header.value.isString()) continue;
            if (header.name == wire::kSessionHeader) {
                context.sessionUid = backend_.rememberedSession(header.value.asString());
                if (!context.sessionUid) return std::nullopt;
            }
            if (header.name == wire::kFacebookTokenHeader)
                context.facebookAccessToken = header.value.asString();
        }
        amf::Packet reply;
        reply.version = request.version;
        for (const amf::Message& call : request.messages) {
            const auto method = amf::calledMethod(call.target);
            if (!method || !call.arguments) return std::nullopt;
            auto result = backend_.callAtOnce(context, *method, call.argumentList());
            if (!result || result->issueSessionFor || result->endsSession) return std::nullopt;
            reply.messages.push_back(amf::makeResult(call.response, std::move(result->body)));
        }
        return amf::encodePacketSharing(reply);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace veltrino::server
