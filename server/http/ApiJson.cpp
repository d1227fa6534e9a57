/*
 * Gives JSON API handlers their common steps: checking the session, reading the body and its
 * fields, and building replies. The readers report bad input by throwing ApiBadRequest, which
 * forSession turns into a 400, so they belong inside the call passed to it.
 */
#include "server/http/ApiJson.h"

#include "server/auth/SessionManager.h"

namespace veltrino::server {

namespace {

constexpr std::string_view kBearer = "Bearer ";

}  // namespace

ApiReply jsonReply(unsigned status, const nlohmann::json& body) { return ApiReply{status, body.dump()}; }

ApiReply errorReply(unsigned status, std::string_view message) {
    return jsonReply(status, nlohmann::json{{"error", message}});
}

nlohmann::json objectBody(const ApiRequest& request) {
    if (request.body.empty()) return nlohmann::json::object();
    // With exceptions off, malformed text gives a discarded value, which is not an object either;
    // one test therefore refuses both broken JSON and, say, an array.
    auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object()) throw ApiBadRequest("the body must be a JSON object");
    return body;
}

std::int64_t integerField(const nlohmann::json& body, const char* name) {
    const auto field = body.find(name);
    // The JSON type must match exactly: 5 passes, while 5.0 and "5" are refused.
    if (field == body.end() || !field->is_number_integer())
        throw ApiBadRequest(std::string("\"") + name + "\" must be a whole number");
    return field->get<std::int64_t>();
}

std::string textField(const nlohmann::json& body, const char* name) {
    const auto field = body.find(name);
    if (field == body.end() || !field->is_string())
        throw ApiBadRequest(std::string("\"") + name + "\" must be a text");
    return field->get<std::string>();
}

ApiReply forSession(const ApiRequest& request, SessionManager& sessions,
                    const std::function<ApiReply(std::int64_t uid)>& call) {
    const std::string_view authorization = request.authorization;
    // The prefix must match in case and with its space; otherwise the session manager is not asked
    // at all.
    const auto uid = authorization.starts_with(kBearer)
                         ? sessions.verify(authorization.substr(kBearer.size()))
                         : std::nullopt;
    if (!uid) return errorReply(401, "this call needs the session of a signed-in account");
    try {
        return call(*uid);
    } catch (const ApiBadRequest& bad) {
        return errorReply(400, bad.what());
    }
}

}  // namespace veltrino::server
