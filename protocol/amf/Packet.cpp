#include "protocol/amf/Packet.h"

#include <limits>
#include <stdexcept>

#include "protocol/amf/Amf0Markers.h"
#include "protocol/amf/Amf0Reader.h"
#include "protocol/amf/Amf0Writer.h"
#include "protocol/amf/DecodeEntry.h"

namespace veltrino::amf {

namespace {

// Smallest header and message: u16 name, u8 flag, u32 length, one marker (headers) and
// u16 target, u16 response, u32 length, one marker (messages).
constexpr std::size_t kMinHeaderBytes = 8;
constexpr std::size_t kMinMessageBytes = 9;

std::string readName(ByteReader& in) { return std::string(in.text(in.u16())); }

void writeName(ByteWriter& out, const std::string& name) {
    // Refuses a long name before the cast, which would otherwise keep only the low 16 bits and put
    // the reader out of step with the bytes that follow.
    if (name.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw std::invalid_argument("a header name, target or response is longer than 65535 bytes");
    }
    out.u16(static_cast<std::uint16_t>(name.size()));
    out.raw(name);
}

// The declared length is read and ignored: writers put 0, 0xFFFFFFFF or the real length, and
// the value itself says where it ends.
void skipDeclaredLength(ByteReader& in) { in.u32(); }

// Writes the value that fill() produces behind a placeholder length, then the real length.
template <class Fill>
void withLength(ByteWriter& out, Fill fill) {
    const std::size_t at = out.bytes().size();
    const std::size_t start = out.size();
    out.u32(0);
    fill();
    const std::size_t length = out.size() - start - 4;
    out.patchU32(at, length > std::numeric_limits<std::uint32_t>::max()
                         ? std::numeric_limits<std::uint32_t>::max()
                         : static_cast<std::uint32_t>(length));
}

Packet readPacket(ByteReader& in) {
    Packet packet;
    // Taken before the read so that the error points at the start of the field, not past it.
    const std::size_t versionAt = in.position();
    packet.version = in.u16();
    if (packet.version != 0 && packet.version != 3) {
        in.failAt(versionAt, "unsupported packet version " + std::to_string(packet.version));
    }
    const std::size_t headersAt = in.position();
    const std::uint16_t headerCount = in.u16();
    // With 20 bytes left at most 20 / 8 = 2 headers pass, so an impossible count fails here before
    // the loop starts.
    in.checkCount(headerCount, kMinHeaderBytes, headersAt, "a header list");
    for (std::uint16_t i = 0; i < headerCount; ++i) {
        Header header;
        header.name = readName(in);
        header.mustUnderstand = in.u8() != 0;
        skipDeclaredLength(in);
        // Each value gets a new reader, just as encodePacket makes a new Amf0Writer per value; the
        // position and nesting depth carry on in the ByteReader.
        header.value = Amf0Reader(in).read();
        packet.headers.push_back(std::move(header));
    }
    const std::size_t messagesAt = in.position();
    const std::uint16_t messageCount = in.u16();
    in.checkCount(messageCount, kMinMessageBytes, messagesAt, "a message list");
    for (std::uint16_t i = 0; i < messageCount; ++i) {
        Message message;
        message.target = readName(in);
        message.response = readName(in);
        skipDeclaredLength(in);
        // Must come before read(), which consumes the marker. The marker is what separates a
        // call's argument list from a single body value.
        message.arguments = in.peek() == amf0::kStrictArray;
        message.body = Amf0Reader(in).read();
        packet.messages.push_back(std::move(message));
    }
    return packet;
}

}  // namespace

const std::vector<Value>& Message::argumentList() const {
    // Static, because the function returns a reference that has to stay valid after it returns.
    static const std::vector<Value> none;
    return body.isArray() ? body.asArray().dense : none;
}

namespace {

void writePacket(ByteWriter& out, const Packet& packet) {
    out.u16(packet.version);
    if (packet.headers.size() > std::numeric_limits<std::uint16_t>::max() ||
        packet.messages.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw std::invalid_argument("a packet holds at most 65535 headers and 65535 messages");
    }
    out.u16(static_cast<std::uint16_t>(packet.headers.size()));
    for (const Header& header : packet.headers) {
        writeName(out, header.name);
        out.u8(header.mustUnderstand ? 1 : 0);
        withLength(out, [&] { Amf0Writer(out).write(header.value); });
    }
    out.u16(static_cast<std::uint16_t>(packet.messages.size()));
    for (const Message& message : packet.messages) {
        writeName(out, message.target);
        writeName(out, message.response);
        withLength(out, [&] {
            Amf0Writer body(out);
            if (!message.arguments) {
                body.writeOnlyAmf3(message.body);
                return;
            }
            body.writeArguments(message.argumentList());
        });
    }
}

}  // namespace

std::size_t PacketBytes::size() const {
    std::size_t total = own.size();
    for (const SharedAt& piece : shared) total += piece.value->bytes.size();
    return total;
}

std::vector<std::uint8_t> PacketBytes::joined() const {
    std::vector<std::uint8_t> all;
    all.reserve(size());
    std::size_t from = 0;
    for (const SharedAt& piece : shared) {
        all.insert(all.end(), own.begin() + static_cast<std::ptrdiff_t>(from),
                   own.begin() + static_cast<std::ptrdiff_t>(piece.at));
        const auto* first = reinterpret_cast<const std::uint8_t*>(piece.value->bytes.data());
        all.insert(all.end(), first, first + piece.value->bytes.size());
        from = piece.at;
    }
    all.insert(all.end(), own.begin() + static_cast<std::ptrdiff_t>(from), own.end());
    return all;
}

std::vector<std::uint8_t> encodePacket(const Packet& packet) {
    ByteWriter out;
    writePacket(out, packet);
    return std::move(out.bytes());
}

PacketBytes encodePacketSharing(const Packet& packet) {
    ByteWriter out(true);
    writePacket(out, packet);
    return PacketBytes{std::move(out.bytes()), std::move(out.shared())};
}

Decoded<Packet> decodePacket(std::span<const std::uint8_t> bytes) {
    return decodeAll<Packet>(bytes, readPacket);
}

}  // namespace veltrino::amf
