#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/amf/Packet.h"
#include "protocol/amf/Value.h"
#include "tests/support/live/HttpClient.h"

namespace veltrino::server::testing {

// One device talking to the gateway: every call goes in its own packet with the session token
// the service handed out last (and the Facebook access token, when set).
class GatewayClient {
public:
    explicit GatewayClient(std::string baseUrl)
        : base_(std::move(baseUrl)), url_(base_ + "/serverService/gateway.php/") {}

    [[nodiscard]] const std::string& baseUrl() const { return base_; }

    // The reply message of one call; throws std::runtime_error when the HTTP exchange or the packet
    // is broken (which fails a test with the reason).
    amf::Message call(std::string_view method, std::vector<amf::Value> args);
    // The onResult body; throws on a fault.
    amf::Value result(std::string_view method, std::vector<amf::Value> args);
    // The fault code of an onStatus reply; throws on a result.
    std::string faultCode(std::string_view method, std::vector<amf::Value> args);

    HttpResult postBytes(const std::vector<std::uint8_t>& bytes);
    HttpResult postPacket(const amf::Packet& packet) { return postBytes(amf::encodePacket(packet)); }

    std::optional<std::string> session;
    std::string facebookToken;

private:
    std::string base_;
    std::string url_;
    HttpClient http_;
    std::uint32_t sequence_ = 0;
};

}  // namespace veltrino::server::testing
