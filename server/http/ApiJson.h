#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "server/http/ApiRoute.h"

namespace veltrino::server {

class SessionManager;

// A request body the API cannot use; answered with 400 and the reason.
class ApiBadRequest : public std::runtime_error {
public:
    explicit ApiBadRequest(const std::string& why) : std::runtime_error(why) {}
};

ApiReply jsonReply(unsigned status, const nlohmann::json& body);
ApiReply errorReply(unsigned status, std::string_view message);  // {"error": message}

// The body as a JSON object; an empty body reads as {}.
nlohmann::json objectBody(const ApiRequest& request);
std::int64_t integerField(const nlohmann::json& body, const char* name);
std::string textField(const nlohmann::json& body, const char* name);

// One API call for the account of the request's "Authorization: Bearer TOKEN" session: 401
// without a valid session, 400 for an ApiBadRequest; anything else thrown is passed on.
ApiReply forSession(const ApiRequest& request, SessionManager& sessions,
                    const std::function<ApiReply(std::int64_t uid)>& call);

}  // namespace veltrino::server
