/*
 * Carries one remote call in one HTTP request and brings its answer back. call() packs the token
 * headers and the numbered message, then leaves a Routing with the transport. When the response
 * comes, deliver() checks it, saves a renewed session token and looks for the message with the
 * same number. Each response it handles ends in exactly one callback, result or fault.
 */
#include "app/helpers/service/GatewayChannel.h"

#include <utility>

#include "app/helpers/service/SessionToken.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/platform/HttpClient.h"
#include "protocol/amf/Packet.h"
#include "protocol/amf/Remoting.h"
#include "protocol/gateway/WireNames.h"

namespace veltrino::app {
namespace {

// Holds what the reply needs without pointing at the channel, which may be gone by then. The store
// is only referenced, so it has to outlive the requests under way.
struct Routing {
    std::uint32_t sequence = 0;
    ProfileStore& store;
    GatewayChannel::ResultCallback onResult;
    GatewayChannel::FaultCallback onFault;
};

std::string faultText(const amf::Value& body) {
    const amf::Value& description = body["description"];
    const amf::Value& code = body["code"];
    std::string text =
        description.isString() ? description.asString() : std::string("fault without description");
    // The code goes in front when it is a text, giving "code: description"; a code of another kind
    // is ignored.
    if (code.isString()) text = code.asString() + ": " + text;
    return text;
}

void deliver(const Routing& routing, const HttpResponse& response) {
    if (!response.error.empty()) return routing.onFault("no reply: " + response.error);
    if (!response.ok()) return routing.onFault("gateway answered HTTP " + std::to_string(response.status));

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(response.body.data());
    const auto decoded = amf::decodePacket({bytes, response.body.size()});
    if (!decoded) return routing.onFault("unreadable reply: " + decoded.error().message());

    const amf::Packet& packet = decoded.value();
    // Headers come first because the message loop returns at the answer. A new token is thus kept
    // even when the call faulted, and a call made from within the callback already sends it.
    for (const amf::Header& header : packet.headers) {
        if (header.name == wire::kSessionHeader && header.value.isString()) {
            storeSessionToken(routing.store, header.value.asString());
        }
    }
    for (const amf::Message& message : packet.messages) {
        const auto route = amf::replyRoute(message.target);
        // Messages with an unrecognised target or another call's number are passed over.
        if (!route || route->sequence != routing.sequence) continue;
        if (route->fault) return routing.onFault(faultText(message.body));
        return routing.onResult(message.body);
    }
    // Without this fault, a readable packet lacking the answer would leave the caller with no
    // callback at all.
    routing.onFault("reply holds no answer to call /" + std::to_string(routing.sequence));
}

}  // namespace

GatewayChannel::GatewayChannel(GameServiceLink link) : link_(std::move(link)) {}

void GatewayChannel::call(std::string_view method, std::vector<amf::Value> arguments, ResultCallback onResult,
                          FaultCallback onFault) {
    amf::Packet packet;
    // Read afresh for each call, so a token stored by an earlier reply is used from the next call
    // on. An empty token adds no header.
    if (const std::string token = sessionToken(link_.store); !token.empty())
        packet.headers.push_back({std::string(wire::kSessionHeader), false, token});
    if (link_.facebookAccessToken) {
        const std::string token = link_.facebookAccessToken();
        if (!token.empty()) packet.headers.push_back({std::string(wire::kFacebookTokenHeader), false, token});
    }
    const std::uint32_t sequence = nextSequence_++;
    packet.messages.push_back(amf::makeCall(method, sequence, std::move(arguments)));
    const std::vector<std::uint8_t> bytes = amf::encodePacket(packet);

    HttpRequest request;
    request.url = link_.gatewayUrl;
    request.headers = {{"Content-Type", "application/x-amf"}};
    request.body.assign(bytes.begin(), bytes.end());

    Routing routing{sequence, link_.store, std::move(onResult), std::move(onFault)};
    link_.http.send(std::move(request), [routing = std::move(routing)](const HttpResponse& response) {
        deliver(routing, response);
    });
}

}  // namespace veltrino::app
