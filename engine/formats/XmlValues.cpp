/*
 * Loads an XML document and reads whole numbers and floats from its attributes, reporting bad
 * input as a FormatError. loadXmlRoot comes first; the attribute readers then take nodes of that
 * document, with a `where` text that opens their messages. Nodes are handles into the caller's
 * document, so it must outlive them.
 */
#include "engine/formats/XmlValues.h"

#include "engine/core/Decimal.h"
#include "engine/formats/FormatError.h"

#include <charconv>
#include <cmath>

namespace veltrino::engine {
namespace {

[[noreturn]] void fail(const std::string& where, const char* name, const std::string& problem) {
    throw FormatError(where + ": attribute \"" + name + "\" " + problem);
}

// from_chars skips no spaces, takes no leading '+' and stops at the first character that does not
// fit, hence the check on `stop`: "12px" yields 12 but stops at 'p' and is refused. Empty text and
// values beyond int set `error`.
std::optional<int> parseWhole(std::string_view text) {
    int value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

pugi::xml_attribute required(const pugi::xml_node& node, const char* name, const std::string& where) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) fail(where, name, "is missing");
    return attribute;
}

}  // namespace

pugi::xml_node loadXmlRoot(pugi::xml_document& document, std::string_view xml, const char* rootName) {
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        throw FormatError(std::string("not well-formed XML at byte ") + std::to_string(parsed.offset) + ": " +
                          parsed.description());
    }
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != rootName) {
        throw FormatError(std::string("expected a <") + rootName + "> document, found <" + root.name() + ">");
    }
    return root;
}

std::optional<int> optionalIntAttribute(const pugi::xml_node& node, const char* name,
                                        const std::string& where) {
    const pugi::xml_attribute attribute = node.attribute(name);
    // Only an absent attribute gives nullopt; one that is present but empty goes on to parseWhole
    // and throws.
    if (!attribute) return std::nullopt;
    const auto value = parseWhole(attribute.value());
    if (!value) fail(where, name, std::string("is not a whole number: \"") + attribute.value() + "\"");
    return value;
}

int intAttribute(const pugi::xml_node& node, const char* name, const std::string& where) {
    required(node, name, where);
    // The result always holds a value here: required() has thrown for a missing attribute, and
    // malformed text throws inside the call.
    return *optionalIntAttribute(node, name, where);
}

float floatAttribute(const pugi::xml_node& node, const char* name, const std::string& where) {
    const pugi::xml_attribute attribute = required(node, name, where);
    const auto value = parseDecimal(attribute.value());
    // The limit sits just under the largest float, about 3.4e38, so the cast below cannot
    // overflow; 1e39 is refused.
    if (!value || !std::isfinite(*value) || std::fabs(*value) > 3.0e38) {
        fail(where, name, std::string("is not a finite number: \"") + attribute.value() + "\"");
    }
    return static_cast<float>(*value);
}

}  // namespace veltrino::engine
