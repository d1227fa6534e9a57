#pragma once

#include <string_view>

namespace veltrino::server {

enum class Route { Gateway, Health, NotFound, MethodNotAllowed };

// Which handler a request goes to, from its method and target (any query string is ignored).
Route routeFor(std::string_view method, std::string_view target);

// The method a path accepts, for the Allow header of a 405; empty for unknown paths.
std::string_view allowedMethod(std::string_view target);

}  // namespace veltrino::server
