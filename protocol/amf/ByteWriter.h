#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "protocol/amf/Codec.h"
#include "protocol/amf/Value.h"

namespace veltrino::amf {

// A whole encoded value an output refers to instead of copying it: its bytes go in before the
// output's own byte at this offset.
struct SharedAt {
    std::size_t at = 0;
    std::shared_ptr<const EncodedAmf3> value;
};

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

    ByteWriter() = default;
    // sharing: whole encoded values are referred to (see share()), not copied.
    explicit ByteWriter(bool sharing) : sharing_(sharing) {}

    // The writer's own bytes; with sharing, the shared values go in between them.
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    std::vector<SharedAt>& shared() { return shared_; }
    // Everything written, shared values included.
    [[nodiscard]] std::size_t size() const { return bytes_.size() + sharedBytes_; }

    // A whole encoded value: referred to when sharing, else copied.
    void share(const std::shared_ptr<const EncodedAmf3>& value) {
        if (!sharing_) return raw(value->bytes);
        shared_.push_back(SharedAt{bytes_.size(), value});
        sharedBytes_ += value->bytes.size();
    }

    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value) { bigEndian(value, 2); }
    void u32(std::uint32_t value) { bigEndian(value, 4); }
    void f64(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);  // the browser's standard library has no bit_cast
        bigEndian(bits, 8);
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
    // The low count bytes of value, most significant first, appended as one block.
    void bigEndian(std::uint64_t value, int count) {
        std::array<std::uint8_t, 8> out{};
        for (int i = 0; i < count; ++i)
            out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * (count - 1 - i)));
        bytes_.insert(bytes_.end(), out.begin(), out.begin() + count);
    }

    std::vector<std::uint8_t> bytes_;
    std::vector<SharedAt> shared_;
    std::size_t sharedBytes_ = 0;
    bool sharing_ = false;
    int depth_ = 0;
};

}  // namespace veltrino::amf
