/*
 * Carries AMF values through the store as AMF3 bytes, with std::string serving as a plain byte
 * container whose length, not a terminator, marks the end.
 */
#include "server/service/StoredValue.h"

#include "protocol/amf/Codec.h"
#include "server/store/StoreError.h"

namespace veltrino::server {

std::string toStoredBytes(const amf::Value& value) {
    const auto bytes = amf::encodeAmf3(value);
    return std::string(bytes.begin(), bytes.end());
}

amf::Value fromStoredBytes(std::string_view bytes) {
    auto decoded =
        amf::decodeAmf3(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // Turns the decoder's own error into the store's exception type.
    if (!decoded) throw StoreError("a stored value does not decode: " + decoded.error().message());
    return std::move(decoded).value();
}

}  // namespace veltrino::server
