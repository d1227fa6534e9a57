#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace veltrino::graph {

using Fields = std::map<std::string, std::string>;

// "a=1&b=x%20y" (query strings and form bodies; "+" is a space). A malformed escape makes the whole
// text unreadable, so nothing half-decoded is ever used.
std::optional<Fields> parseFields(std::string_view text);

std::string urlEncode(std::string_view text);

// Safe inside HTML text and double-quoted attributes.
std::string htmlEscape(std::string_view text);

}  // namespace veltrino::graph
