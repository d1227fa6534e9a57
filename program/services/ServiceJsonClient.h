#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/platform/HttpClient.h"

namespace veltrino::app {

// How one JSON call went.
struct JsonAnswer {
    enum class Kind {
        Ok,       // a 2xx with a JSON object
        Refused,  // a 4xx other than 401: the service said no; reason is its "error" text
        Failed,   // no usable answer: transport failure, no valid session (401), 5xx, not JSON
    };
    Kind kind = Kind::Failed;
    nlohmann::json body;
    std::string reason;
};

// JSON calls to the game service's own HTTP routes, made as the signed-in account: the session
// token goes in an Authorization header (and nowhere else: never traced).
class ServiceJsonClient {
public:
    using Done = std::function<void(const JsonAnswer&)>;

    // baseUrl ends with '/', e.g. "http://127.0.0.1:8080/wallet/".
    ServiceJsonClient(HttpClient& http, std::string baseUrl, std::function<std::string()> sessionToken)
        : http_(http), baseUrl_(std::move(baseUrl)), sessionToken_(std::move(sessionToken)) {}

    void get(const std::string& path, Done done);
    void post(const std::string& path, const nlohmann::json& body, Done done);

private:
    void send(HttpRequest request, Done done);

    HttpClient& http_;
    std::string baseUrl_;
    std::function<std::string()> sessionToken_;
};

// The scheme and authority of an address ("http://host:8080" of "http://host:8080/a/b"), where the
// service's other routes live beside the gateway.
[[nodiscard]] std::string originOf(const std::string& url);

}  // namespace veltrino::app
