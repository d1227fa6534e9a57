/*
 * Keeps one table of paths and their methods in allowedMethod and derives the route from its
 * answer, so routing and the Allow header cannot disagree.
 */
#include "server/http/Router.h"

#include "protocol/gateway/WireNames.h"

namespace veltrino::server {
namespace {

// Without a '?' find returns npos, and substr then keeps the whole target.
std::string_view pathOf(std::string_view target) { return target.substr(0, target.find('?')); }

}  // namespace

std::string_view allowedMethod(std::string_view target) {
    const std::string_view path = pathOf(target);
    // Gateways are configured both with and without the trailing slash.
    if (path == wire::kGatewayPath || path == wire::kGatewayPath.substr(0, wire::kGatewayPath.size() - 1))
        return "POST";
    if (path == "/health") return "GET";
    return {};
}

Route routeFor(std::string_view method, std::string_view target) {
    const std::string_view allowed = allowedMethod(target);
    if (allowed.empty()) return Route::NotFound;
    if (method != allowed) return Route::MethodNotAllowed;
    // The method alone tells the two routes apart, which holds only while each method belongs to
    // one handler.
    return allowed == "POST" ? Route::Gateway : Route::Health;
}

}  // namespace veltrino::server
