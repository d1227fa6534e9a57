#include "program/services/GraphFacebook.h"

#include <random>

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/platform/AlertDialogs.h"
#include "app/platform/HttpClient.h"
#include "protocol/url/FormFields.h"

namespace veltrino::app {
namespace {

constexpr int kTokenErrorCode = 190;

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : ",") + part;
    return out;
}

}  // namespace

std::string signInState() {
    std::random_device device;
    std::string state;
    for (int i = 0; i < 4; ++i) state += std::to_string(device());
    return state;
}

GraphReply graphReplyOf(int status, const std::string& body, const std::string& transportError) {
    GraphReply reply;
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!transportError.empty() || !json.is_object()) {
        reply.problem = GraphReply::Problem::NoAnswer;
        reply.reason = transportError.empty() ? "HTTP " + std::to_string(status) + " without a JSON object"
                                              : transportError;
        return reply;
    }
    reply.body = json;
    const auto error = json.find("error");
    if (status >= 200 && status < 300 && error == json.end()) return reply;
    reply.problem = GraphReply::Problem::Refused;
    if (error != json.end() && error->is_object()) {
        if (error->value("code", 0) == kTokenErrorCode) reply.problem = GraphReply::Problem::TokenInvalid;
        reply.reason = error->value("reason", error->value("message", ""));
    }
    return reply;
}

GraphFacebook::GraphFacebook(HttpClient& http, engine::TimerQueue& timers, ProfileStore& store,
                             AlertDialogs& dialogs, Settings settings)
    : http_(http), timers_(timers), store_(store), dialogs_(dialogs), settings_(std::move(settings)) {
    if (!settings_.graphBase.empty() && settings_.graphBase.back() != '/') settings_.graphBase += '/';
}

bool GraphFacebook::isSupported() const { return !settings_.appId.empty() && !settings_.graphBase.empty(); }

bool GraphFacebook::isLoggedIn() const { return !accessToken().empty(); }

std::string GraphFacebook::accessToken() const { return store_.text(profile_keys::facebookAccessToken); }

std::string GraphFacebook::pictureAddress(const std::string& facebookId) const {
    return settings_.graphBase + facebookId + "/picture";
}

std::string GraphFacebook::signInPage(const std::vector<std::string>& readPermissions,
                                      const std::string& redirectUri, const std::string& state) const {
    return settings_.graphBase + "dialog/oauth?" +
           url::formOf({{"client_id", settings_.appId},
                        {"redirect_uri", redirectUri},
                        {"state", state},
                        {"scope", joined(readPermissions)},
                        {"response_type", "code"}});
}

void GraphFacebook::redeem(const std::string& code, const std::string& redirectUri,
                           std::function<void(const std::string& token, const std::string& problem)> done) {
    HttpRequest request;
    request.url = settings_.graphBase + "oauth/access_token";
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.body =
        url::formOf({{"client_id", settings_.appId}, {"redirect_uri", redirectUri}, {"code", code}});
    http_.send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        const GraphReply reply = graphReplyOf(response.status, response.body, response.error);
        const std::string token =
            reply.problem == GraphReply::Problem::None ? reply.body.value("access_token", "") : "";
        done(token, token.empty() ? "the code was not taken: " + reply.reason : std::string());
    });
}

void GraphFacebook::keepToken(const std::string& token) {
    store_.set(profile_keys::facebookAccessToken, ProfileValue(token));
}

void GraphFacebook::graphRequest(const std::string& path, const std::string& method,
                                 const GraphParameters& parameters,
                                 std::function<void(const GraphReply&)> done) {
    if (!isSupported())
        return later(std::move(done), GraphReply{GraphReply::Problem::NoAnswer, "no Graph service set", {}});
    GraphParameters fields = parameters;
    fields["access_token"] = accessToken();
    HttpRequest request;
    request.method = method;
    request.url = settings_.graphBase + path;
    if (method == "POST") {
        request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
        request.body = url::formOf(fields);
    } else {
        request.url += '?';
        request.url += url::formOf(fields);
    }
    http_.send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        done(graphReplyOf(response.status, response.body, response.error));
    });
}

void GraphFacebook::closeLogin() {
    cancelLogin();
    if (!isLoggedIn()) return;
    // The token is forgotten at once; telling the service is a courtesy whose answer does not matter.
    graphRequest("me/permissions", "DELETE", {}, [](const GraphReply&) {});
    store_.set(profile_keys::facebookAccessToken, ProfileValue());
}

void GraphFacebook::feedDialog(const GraphParameters& parameters,
                               std::function<void(const FeedResult&)> done) {
    if (!isSupported() || !isLoggedIn())
        return later(std::move(done), FeedResult{FeedResult::Outcome::Failed, {}});
    auto field = [&parameters](const char* name) {
        const auto it = parameters.find(name);
        return it == parameters.end() ? std::string() : it->second;
    };
    const std::string message =
        "<b>" + field("name") + "</b><br/>" + field("caption") + "<br/><br/>" + field("description");
    dialogs_.alert(
        message, field("to").empty() ? "Post to your wall" : "Post to your friend's wall", {"Post", "Cancel"},
        true, [this, parameters, done = std::move(done), alive = std::weak_ptr<char>(alive_)](int button) {
            if (alive.expired()) return;
            if (button != 0) return later(done, FeedResult{FeedResult::Outcome::Cancelled, {}});
            graphRequest("me/feed", "POST", parameters, [done](const GraphReply& reply) {
                const std::string id =
                    reply.problem == GraphReply::Problem::None ? reply.body.value("id", "") : "";
                done(FeedResult{id.empty() ? FeedResult::Outcome::Failed : FeedResult::Outcome::Posted, id});
            });
        });
}

}  // namespace veltrino::app
