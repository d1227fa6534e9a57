#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "protocol/amf/Codec.h"

namespace veltrino::amf {

// Big-endian appends to a growing buffer. Also tracks the nesting depth shared by the AMF0 and
// AMF3 writers of one output, counted exactly as the readers count it.
class ByteWriter {
public:
    // One level of nesting for as long as it lives; refuses what no reader of ours would take.
    class Nesting {
    public:
        explicit Nesting(ByteWriter& writer) : writer_(writer) {
            if (writer_.depth_ >= kMaxDepth) {
                throw std::invalid_argument("value nested deeper than the codec's depth limit");
            }
            ++writer_.depth_;
        }
        ~Nesting() { --writer_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        ByteWriter& writer_;
    };

    std::vector<std::uint8_t>& bytes() { return bytes_; }

    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
        bytes_.push_back(static_cast<std::uint8_t>(value));
    }
    void u32(std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void f64(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);  // the browser's standard library has no bit_cast
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    void raw(std::string_view text) {
        // As bytes of the vector's own type, so that the copy is one block, not a loop over chars.
        const auto* first = reinterpret_cast<const std::uint8_t*>(text.data());
        bytes_.insert(bytes_.end(), first, first + text.size());
    }
    void raw(std::span<const std::uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    // Writes 4 bytes at an earlier position (a length known only afterwards).
    void patchU32(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }

private:
    std::vector<std::uint8_t> bytes_;
    int depth_ = 0;
};

}  // namespace veltrino::amf
