#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace veltrino::server {

class GatewayBackend;

// The request could not be read as a remoting packet at all; answered with HTTP 400.
struct BadPacket {
    std::string description;
};

using GatewayReply = std::variant<std::vector<std::uint8_t>, BadPacket>;

// Remoting packet in, reply packet out, with no sockets involved: every message's target
// "Veltrino.{method}" goes to the backend with the body's arguments; each reply goes to
// "{response}/onResult", or to "{response}/onStatus" with a fault object when the call is refused
// or cannot be read. Thread-safe when the backend is.
class RemotingGateway {
public:
    explicit RemotingGateway(GatewayBackend& backend) : backend_(backend) {}

    [[nodiscard]] GatewayReply handle(std::span<const std::uint8_t> packet) const;
    // The same reply when the packet is small and every call in it can be answered from memory
    // (see GatewayBackend::callAtOnce), so that an I/O thread may answer it; else nothing, and
    // handle() is for a worker.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> handleAtOnce(
        std::span<const std::uint8_t> packet) const;

private:
    GatewayBackend& backend_;
};

}  // namespace veltrino::server
