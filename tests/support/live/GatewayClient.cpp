/*
 * Sends remoting calls to the gateway over HTTP and unpacks the replies. call() does the exchange
 * and carries the session from one reply into the next request; result() and faultCode() build on
 * it, each accepting one kind of reply and throwing on the other.
 */
#include "tests/support/live/GatewayClient.h"

#include <stdexcept>

#include "protocol/amf/Remoting.h"
#include "protocol/gateway/WireNames.h"

namespace veltrino::server::testing {

HttpResult GatewayClient::postBytes(const std::vector<std::uint8_t>& bytes) {
    return http_.post(url_, std::string(bytes.begin(), bytes.end()));
}

amf::Message GatewayClient::call(std::string_view method, std::vector<amf::Value> args) {
    amf::Packet request;
    if (session) request.headers.push_back({std::string(wire::kSessionHeader), false, *session});
    if (!facebookToken.empty())
        request.headers.push_back({std::string(wire::kFacebookTokenHeader), false, facebookToken});
    // The number goes up before use, so the first call is 1 and sequence_ afterwards still holds
    // the number of the call just made, which result() compares with the reply's.
    request.messages.push_back(amf::makeCall(method, ++sequence_, std::move(args)));

    const HttpResult http = postPacket(request);
    if (http.status != 200 || http.contentType != "application/x-amf") {
        throw std::runtime_error(std::string(method) + ": HTTP " + std::to_string(http.status) + " " +
                                 http.body);
    }
    auto decoded = amf::decodePacket(
        std::span(reinterpret_cast<const std::uint8_t*>(http.body.data()), http.body.size()));
    // One call was sent, so a packet with no message or several is as unusable as one that does
    // not decode.
    if (!decoded || decoded.value().messages.size() != 1) {
        throw std::runtime_error(std::string(method) + ": unreadable reply");
    }
    // Taken over before anyone looks at whether the message is a result or a fault, so a fault can
    // renew the session too. A reply without the header leaves the old one in place.
    for (const amf::Header& header : decoded.value().headers) {
        if (header.name == wire::kSessionHeader && header.value.isString()) session = header.value.asString();
    }
    return decoded.value().messages[0];
}

amf::Value GatewayClient::result(std::string_view method, std::vector<amf::Value> args) {
    const amf::Message reply = call(method, std::move(args));
    const auto route = amf::replyRoute(reply.target);
    if (!route || route->fault || route->sequence != sequence_) {
        const amf::Value& description = reply.body["description"];
        throw std::runtime_error(std::string(method) + " did not answer with its result: " + reply.target +
                                 " " + (description.isString() ? description.asString() : ""));
    }
    return reply.body;
}

std::string GatewayClient::faultCode(std::string_view method, std::vector<amf::Value> args) {
    const amf::Message reply = call(method, std::move(args));
    const auto route = amf::replyRoute(reply.target);
    if (!route || !route->fault || !reply.body["code"].isString()) {
        throw std::runtime_error(std::string(method) + " was not refused: " + reply.target);
    }
    return reply.body["code"].asString();
}

}  // namespace veltrino::server::testing
