#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "protocol/amf/ByteWriter.h"
#include "protocol/amf/Value.h"
#include "protocol/amf/WrittenIndex.h"

namespace veltrino::amf {

// Writes AMF3 values with references for repeated strings, traits and shared children. One
// writer holds one set of tables: use one per message body or header. The values written must
// outlive the writer (the string table points into them).
class Amf3Writer {
public:
    explicit Amf3Writer(ByteWriter& out) : out_(out) {}

    void write(const Value& value);
    // Writes value as the only one these tables will ever hold (a message body). A value the
    // encoder made whole goes out as its bytes: with fresh tables that is what writing it gives.
    void writeOnly(const Value& value);

private:
    // Writes an encoded value through these tables (Amf3Splice.cpp).
    class Splice;

    void u29(std::uint32_t value);
    // Answers the text's index in the table, when it has one.
    std::optional<std::uint32_t> text(std::string_view value);
    // Takes the next slot of the object table; answers its index while references can reach it.
    std::optional<std::uint32_t> enterObject();
    // Writes a reference and returns true when the child was written before; else enters it.
    bool objectReference(const Value& child);
    void array(const Array& value);
    void object(const Object& value);
    void traits(std::string_view className, bool dynamic, std::span<const std::string_view> sealed);

    ByteWriter& out_;
    WrittenIndex<std::string_view> strings_;
    WrittenIndex<const void*> objects_;
    std::uint32_t objectCount_ = 0;  // dates count too, though never referenced
    std::unordered_map<std::string, std::uint32_t> traits_;
    std::optional<std::uint32_t> anonymousTraits_;
    std::uint32_t traitsCount_ = 0;
};

}  // namespace veltrino::amf
