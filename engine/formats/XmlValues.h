#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace veltrino::engine {

// Strict readers for numeric XML attributes: the whole text must be the number ("12", "-0.5"),
// floats must be finite. Failures throw FormatError naming `where` and the attribute.

// Parses a whole document; malformed XML or a different root element throws.
pugi::xml_node loadXmlRoot(pugi::xml_document& document, std::string_view xml, const char* rootName);

[[nodiscard]] std::optional<int> optionalIntAttribute(const pugi::xml_node& node, const char* name,
                                                      const std::string& where);
[[nodiscard]] int intAttribute(const pugi::xml_node& node, const char* name, const std::string& where);
[[nodiscard]] float floatAttribute(const pugi::xml_node& node, const char* name, const std::string& where);

}  // namespace veltrino::engine
