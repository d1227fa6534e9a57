/*
 * Turns HTTP exchanges into JsonAnswers. get and post build the request, send adds the session
 * token and answerOf sorts the response into Ok, Refused or Failed. An answer starts as Failed, so
 * a branch that only sets a reason leaves it so.
 */
#include "program/services/ServiceJsonClient.h"

#include <utility>

namespace veltrino::app {

namespace {

JsonAnswer answerOf(const HttpResponse& response) {
    JsonAnswer answer;
    if (!response.error.empty()) {
        answer.reason = response.error;
        return answer;
    }
    // With exceptions off, a body that is not JSON gives a discarded value, for which is_object()
    // is false.
    auto body = nlohmann::json::parse(response.body, nullptr, false);
    const bool object = body.is_object();
    if (response.ok() && object) {
        answer.kind = JsonAnswer::Kind::Ok;
    } else if (response.status == 401) {
        // Not a no to the request but to the caller: with a session it may well succeed, so a
        // pending credit must not be dropped for it.
        answer.reason = "no valid session";
    } else if (response.status >= 400 && response.status < 500) {
        answer.kind = JsonAnswer::Kind::Refused;
        // A refusal needs no JSON: without a text under "error", a 404 reads "refused with 404".
        const auto error = object ? body.find("error") : body.end();
        answer.reason = object && error != body.end() && error->is_string()
                            ? error->get<std::string>()
                            : "refused with " + std::to_string(response.status);
    } else {
        answer.reason = "no usable answer (HTTP " + std::to_string(response.status) + ")";
    }
    // Refusals and failures keep their object too, so callers must look at kind before using the
    // body.
    if (object) answer.body = std::move(body);
    return answer;
}

}  // namespace

std::string originOf(const std::string& url) {
    const auto scheme = url.find("://");
    const auto start = scheme == std::string::npos ? 0 : scheme + 3;
    return url.substr(0, url.find('/', start));
}

void ServiceJsonClient::get(const std::string& path, Done done) {
    HttpRequest request;
    request.method = "GET";
    request.url = baseUrl_ + path;
    send(std::move(request), std::move(done));
}

void ServiceJsonClient::post(const std::string& path, const nlohmann::json& body, Done done) {
    HttpRequest request;
    request.url = baseUrl_ + path;
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = body.dump();
    send(std::move(request), std::move(done));
}

void ServiceJsonClient::send(HttpRequest request, Done done) {
    // Asked for on each call, so a new session is picked up; with no token the request goes out
    // without the header.
    const std::string token = sessionToken_();
    if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
    http_.send(std::move(request),
               [done = std::move(done)](const HttpResponse& response) { done(answerOf(response)); });
}

}  // namespace veltrino::app
