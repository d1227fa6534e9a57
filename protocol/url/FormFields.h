#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace veltrino::url {

// Query strings and form bodies: "a=1&b=x%20y".
using Fields = std::map<std::string, std::string>;

// The fields of such a text ("+" is a space). A malformed escape makes the whole text unreadable, so
// nothing half-decoded is ever used.
std::optional<Fields> parseFields(std::string_view text);

// Every byte but the unreserved characters of RFC 3986 as %XX, so "&", "=", "#" and line breaks in a
// text cannot end its field early.
std::string percentEncode(std::string_view text);

// The fields as a query string or form body, in key order.
std::string formOf(const Fields& fields);

}  // namespace veltrino::url
