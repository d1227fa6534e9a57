#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "protocol/amf/Amf3Writer.h"
#include "protocol/amf/ByteWriter.h"
#include "protocol/amf/Value.h"

namespace veltrino::amf {

// Writes AMF0 values; what AMF0 cannot carry (byte arrays, encoded AMF3 values) goes behind the
// 0x11 switch, through one AMF3 writer shared by the whole body or header.
class Amf0Writer {
public:
    explicit Amf0Writer(ByteWriter& out) : out_(out) {}

    void write(const Value& value);
    // 0x11 and one AMF3 value, with this writer's AMF3 tables.
    void writeAmf3(const Value& value);
    // The same for the body's one and only AMF3 value.
    void writeOnlyAmf3(const Value& value);
    // A call's arguments: a strict array of AMF3 values sharing this writer's AMF3 tables.
    void writeArguments(const std::vector<Value>& arguments);

private:
    void shortText(const std::string& text);
    void fields(std::span<const Field> first, std::span<const Field> second);
    bool reference(const void* identity);

    ByteWriter& out_;
    std::unordered_map<const void*, std::uint16_t> objects_;
    std::uint32_t objectCount_ = 0;
    std::optional<Amf3Writer> amf3_;
};

}  // namespace veltrino::amf
