#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "protocol/amf/ByteReader.h"
#include "protocol/amf/Codec.h"
#include "protocol/amf/Decoded.h"

namespace veltrino::amf {

// Runs a decoder over the whole input: failures become a DecodeError, and bytes left over after
// what the decoder read are refused.
template <class T, class Decode>
Decoded<T> decodeAll(std::span<const std::uint8_t> bytes, Decode decode) {
    if (bytes.size() > kMaxInputBytes) {
        return DecodeError{"input of " + std::to_string(bytes.size()) + " bytes is larger than the " +
                               std::to_string(kMaxInputBytes) + " a decoder takes",
                           0};
    }
    ByteReader in(bytes);
    try {
        T result = decode(in);
        if (in.remaining() != 0) {
            return DecodeError{std::to_string(in.remaining()) + " unexpected bytes after the end",
                               in.position()};
        }
        return result;
    } catch (DecodeFailure& failure) {
        return std::move(failure.error);
    }
}

}  // namespace veltrino::amf
