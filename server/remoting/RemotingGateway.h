#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "protocol/amf/Packet.h"

namespace veltrino::server {

class GatewayBackend;

// The request could not be read as a remoting packet at all; answered with HTTP 400.
struct BadPacket {
    std::string description;
};

// A reply packet's bytes, where the bodies that are kept replies are shared, not copied.
using GatewayReply = std::variant<amf::PacketBytes, BadPacket>;

// Who sent a packet and where it runs.
struct PacketOrigin {
    std::string clientAddress;  // the peer's IP address, for the limits on wrong passwords
    // On the sign-in workers every call may run; on the game workers a sign-in call is refused (a
    // packet holding one goes to the sign-in workers, see holdsSignIn).
    bool signInWorker = true;
};

// Remoting packet in, reply packet out, with no sockets involved: every message's target
// "Veltrino.{method}" goes to the backend with the body's arguments; each reply goes to
// "{response}/onResult", or to "{response}/onStatus" with a fault object when the call is refused
// or cannot be read. Thread-safe when the backend is.
class RemotingGateway {
public:
    // The game sends one call a packet; a packet of many would hold a worker for all of them, so
    // past the bound the packet is refused whole, nothing called.
    static constexpr std::size_t kMostCallsPerPacket = 16;

    explicit RemotingGateway(GatewayBackend& backend, std::size_t mostCalls = kMostCallsPerPacket)
        : backend_(backend), mostCalls_(mostCalls) {}

    [[nodiscard]] GatewayReply handle(std::span<const std::uint8_t> packet,
                                      const PacketOrigin& origin = {}) const;
    // Whether the packet holds a sign-in call, so that the sign-in workers must run it. Only small
    // packets are read for it (a sign-in is a few hundred bytes); a large one holding a sign-in
    // has it refused on the game workers.
    [[nodiscard]] bool holdsSignIn(std::span<const std::uint8_t> packet) const;
    // The same reply when the packet is small and every call in it can be answered from memory
    // (see GatewayBackend::callAtOnce), so that an I/O thread may answer it; else nothing, and
    // handle() is for a worker.
    [[nodiscard]] std::optional<amf::PacketBytes> handleAtOnce(std::span<const std::uint8_t> packet) const;

private:
    GatewayBackend& backend_;
    std::size_t mostCalls_;
};

}  // namespace veltrino::server
