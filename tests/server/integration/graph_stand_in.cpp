/*
 * Answers the identity check from the token alone, with no table of people.
 */
#include "tests/server/integration/graph_stand_in.h"

namespace veltrino::server::testing {
namespace {

std::string answer(const std::string& head) {
    const std::string prefix = "GET /me?fields=id&access_token=fb-token-";
    const bool known = head.rfind(prefix, 0) == 0;
    // Takes what lies between the prefix and the next space: "...fb-token-1001 HTTP/1.1" gives
    // "1001". An empty id is refused like an unknown token.
    const std::string id =
        known ? head.substr(prefix.size(), head.find(' ', prefix.size()) - prefix.size()) : "";
    const bool ok = known && !id.empty();
    const std::string body =
        ok ? R"({"id":")" + id + R"("})" : R"({"error":{"message":"Invalid OAuth access token."}})";
    return support::httpResponse(ok ? 200 : 400, body, "application/json");
}

}  // namespace

GraphStandIn::GraphStandIn() : server_(answer) {}

}  // namespace veltrino::server::testing
