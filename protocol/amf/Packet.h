#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "protocol/amf/ByteWriter.h"
#include "protocol/amf/Decoded.h"
#include "protocol/amf/Value.h"

namespace veltrino::amf {

struct Header {
    std::string name;
    bool mustUnderstand = false;
    Value value;
};

struct Message {
    std::string target;
    std::string response;
    // For a call (arguments == true): a dense Array of the positional arguments, travelling as an
    // AMF0 strict array of AMF3 values. Otherwise one value behind the switch to AMF3.
    Value body;
    bool arguments = false;

    // The positional arguments of a call; empty when the body is no list.
    const std::vector<Value>& argumentList() const;
};

struct Packet {
    std::uint16_t version = 3;
    std::vector<Header> headers;
    std::vector<Message> messages;
};

// A packet as written with the message bodies that are whole encoded values left where they lie:
// own holds the rest, and each shared value goes in at its offset there. So a kept reply goes out
// to any number of clients with no copy for each.
struct PacketBytes {
    std::vector<std::uint8_t> own;
    std::vector<SharedAt> shared;

    [[nodiscard]] std::size_t size() const;
    // All of it in one block, as encodePacket writes it.
    [[nodiscard]] std::vector<std::uint8_t> joined() const;
};

// Writes real lengths; all AMF3 values of one header or one body share one set of tables.
std::vector<std::uint8_t> encodePacket(const Packet& packet);
PacketBytes encodePacketSharing(const Packet& packet);
// Accepts versions 0 and 3 and declared lengths of 0 or 0xFFFFFFFF ("unknown"): parsed by content.
Decoded<Packet> decodePacket(std::span<const std::uint8_t> bytes);

}  // namespace veltrino::amf
