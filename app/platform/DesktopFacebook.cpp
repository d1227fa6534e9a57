/*
 * Signs the player in through a browser, sends Graph requests and offers wall posts in an alert
 * dialog. A login opens the sign-in page with a loopback address to return to; poll picks up the
 * redirect, redeem trades its code for a token, and finishLogin reports the outcome. The owner has
 * to keep calling poll while a login waits, or no redirect is ever taken up. The token in the
 * profile store is the whole logged-in state, read afresh for each request.
 */
#include "app/platform/DesktopFacebook.h"

#include <curl/curl.h>

#include <random>

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/platform/AlertDialogs.h"
#include "app/platform/HttpClient.h"
#include "app/platform/LoopbackRedirect.h"
#include "engine/core/Trace.h"
#include "engine/platform/LinkOpener.h"
#include "engine/time/TimerQueue.h"

namespace veltrino::app {
namespace {

constexpr int kTokenErrorCode = 190;

// The escaped text is allocated by curl and must be released with curl_free, which also accepts
// null; a failed escape yields an empty string.
std::string escaped(const std::string& text) {
    char* raw = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
    std::string out = raw != nullptr ? raw : "";
    curl_free(raw);
    return out;
}

// Keys and values are escaped separately so that the joining signs stay plain: a field "name" with
// "A & B" becomes name=A%20%26%20B.
std::string formOf(const GraphParameters& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        if (!out.empty()) out += '&';
        out += escaped(key);
        out += '=';
        out += escaped(value);
    }
    return out;
}

std::string randomState() {
    std::random_device device;
    std::string state;
    for (int i = 0; i < 4; ++i) state += std::to_string(device());
    return state;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : ",") + part;
    return out;
}

}  // namespace

// Sorts an answer into no answer, refused, token invalid or success. Parsing runs without
// exceptions, so a body that is not JSON ends up as a non-object and counts as no answer. An
// "error" field means refusal even with status 200, and a status outside 200 to 299 means refusal
// even without one.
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

// The one login under way; it exists from the opening of the sign-in page until finishLogin takes
// it.
struct DesktopFacebook::PendingLogin {
    std::function<void(const FacebookLogin&)> done;
    std::unique_ptr<LoopbackRedirect> redirect;
    std::string state;
    engine::TimerHandle timeout;
    bool redeeming = false;
};

DesktopFacebook::DesktopFacebook(HttpClient& http, engine::TimerQueue& timers, ProfileStore& store,
                                 engine::LinkOpener& links, AlertDialogs& dialogs, Settings settings)
    : http_(http),
      timers_(timers),
      store_(store),
      links_(links),
      dialogs_(dialogs),
      settings_(std::move(settings)) {
    // Paths are appended directly to the base, so it must end in a slash; an empty base stays
    // empty because isSupported reads that as no service.
    if (!settings_.graphBase.empty() && settings_.graphBase.back() != '/') settings_.graphBase += '/';
}

DesktopFacebook::~DesktopFacebook() {
    if (pending_) pending_->timeout.cancel();
}

// Hands the result over through the timer queue, so a caller does not get its callback from inside
// its own call. The timer holds only the callback and the result, not this object, so it can still
// fire after the object is gone.
template <class Result>
void DesktopFacebook::later(std::function<void(const Result&)> done, Result result) {
    timers_.start(0, [done = std::move(done), result = std::move(result)] { done(result); });
}

bool DesktopFacebook::isSupported() const { return !settings_.appId.empty() && !settings_.graphBase.empty(); }

bool DesktopFacebook::isLoggedIn() const { return !accessToken().empty(); }

std::string DesktopFacebook::accessToken() const { return store_.text(profile_keys::facebookAccessToken); }

std::string DesktopFacebook::pictureAddress(const std::string& facebookId) const {
    return settings_.graphBase + facebookId + "/picture";
}

void DesktopFacebook::login(const std::vector<std::string>& readPermissions,
                            std::function<void(const FacebookLogin&)> done) {
    if (pending_) finishLogin({FacebookLogin::Outcome::Cancelled, "a newer login took over"});
    if (!isSupported())
        return later(std::move(done), FacebookLogin{FacebookLogin::Outcome::Failed, "no Graph service set"});
    // Kept local until the browser has opened: the early returns below then leave no half-started
    // login in pending_.
    auto pending = std::make_unique<PendingLogin>();
    pending->done = std::move(done);
    try {
        pending->redirect = std::make_unique<LoopbackRedirect>();
    } catch (const std::exception& e) {
        return later(std::move(pending->done), FacebookLogin{FacebookLogin::Outcome::Failed, e.what()});
    }
    // Sent with the page address and expected back in the redirect, which lets poll tell this
    // login's answer from others.
    pending->state = randomState();
    const std::string page = settings_.graphBase + "dialog/oauth?" +
                             formOf({{"client_id", settings_.appId},
                                     {"redirect_uri", pending->redirect->address()},
                                     {"state", pending->state},
                                     {"scope", joined(readPermissions)},
                                     {"response_type", "code"}});
    if (!links_.openUrl(page)) {
        return later(std::move(pending->done),
                     FacebookLogin{FacebookLogin::Outcome::Failed, "no browser to sign in with"});
    }
    pending->timeout =
        timers_.start(settings_.loginTimeoutSeconds, [this, alive = std::weak_ptr<char>(alive_)] {
            if (!alive.expired())
                finishLogin({FacebookLogin::Outcome::Failed, "the sign-in page did not come back"});
        });
    pending_ = std::move(pending);
}

// Moves a waiting login on by one step and returns at once when no redirect has come. Once a code
// is being redeemed, further redirects are left alone.
void DesktopFacebook::poll() {
    if (!pending_ || pending_->redeeming) return;
    auto fields = pending_->redirect->poll();
    if (!fields) return;
    if ((*fields)["state"] != pending_->state) {
        // Not the answer to our request (a stale tab, or another program): keep waiting for ours.
        engine::trace("Facebook login: a redirect with another state was ignored");
        return;
    }
    if (!(*fields)["error"].empty())
        return finishLogin({FacebookLogin::Outcome::Cancelled, (*fields)["error"]});
    if ((*fields)["code"].empty())
        return finishLogin({FacebookLogin::Outcome::Failed, "the sign-in page gave no code"});
    redeem((*fields)["code"]);
}

void DesktopFacebook::redeem(const std::string& code) {
    pending_->redeeming = true;
    HttpRequest request;
    request.url = settings_.graphBase + "oauth/access_token";
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    // OAuth requires the same redirect address here as in the sign-in page request, so the
    // loopback redirect is kept until the login ends.
    request.body = formOf(
        {{"client_id", settings_.appId}, {"redirect_uri", pending_->redirect->address()}, {"code", code}});
    http_.send(std::move(request), [this, alive = std::weak_ptr<char>(alive_)](const HttpResponse& response) {
        if (alive.expired() || !pending_) return;
        const GraphReply reply = graphReplyOf(response.status, response.body, response.error);
        const std::string token =
            reply.problem == GraphReply::Problem::None ? reply.body.value("access_token", "") : "";
        // Covers both a refused request and a successful answer that carries no token.
        if (token.empty())
            return finishLogin({FacebookLogin::Outcome::Failed, "the code was not taken: " + reply.reason});
        // Stored before the result goes out, so isLoggedIn is already true when the callback runs.
        store_.set(profile_keys::facebookAccessToken, ProfileValue(token));
        finishLogin({FacebookLogin::Outcome::LoggedIn, {}});
    });
}

// Needs a waiting login. Taking it out of pending_ first leaves room for a new login before the
// callback has run, and cancelling the timeout keeps it from ending that one.
void DesktopFacebook::finishLogin(FacebookLogin result) {
    std::unique_ptr<PendingLogin> pending = std::move(pending_);
    pending->timeout.cancel();
    if (!result.error.empty()) engine::trace("Facebook login: " + result.error);
    later(std::move(pending->done), std::move(result));
}

// Sends the stored token along with the fields, replacing any "access_token" the caller gave. POST
// carries the fields in the body; other methods, such as the DELETE of closeLogin, carry them in
// the query. The callback runs straight from the HTTP answer and does not depend on this object.
void DesktopFacebook::graphRequest(const std::string& path, const std::string& method,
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
        request.body = formOf(fields);
    } else {
        request.url += '?';
        request.url += formOf(fields);
    }
    http_.send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        done(graphReplyOf(response.status, response.body, response.error));
    });
}

void DesktopFacebook::closeLogin() {
    if (pending_) finishLogin({FacebookLogin::Outcome::Cancelled, "the login was closed"});
    if (!isLoggedIn()) return;
    // The token is forgotten at once; telling the service is a courtesy whose answer does not matter.
    graphRequest("me/permissions", "DELETE", {}, [](const GraphReply&) {});
    // Cleared only after the call above, because graphRequest reads the token from the store while
    // building the request.
    store_.set(profile_keys::facebookAccessToken, ProfileValue());
}

// Shows the post as a dialog and sends the same parameters to the feed if the player agrees. They
// are copied into the callback since the dialog outlasts this call.
void DesktopFacebook::feedDialog(const GraphParameters& parameters,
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
            // Button 0 is "Post"; both "Cancel" (1) and a dismissed dialog (-1) count as
            // cancelled.
            if (button != 0) return later(done, FeedResult{FeedResult::Outcome::Cancelled, {}});
            graphRequest("me/feed", "POST", parameters, [done](const GraphReply& reply) {
                const std::string id =
                    reply.problem == GraphReply::Problem::None ? reply.body.value("id", "") : "";
                // Only an answer with a post id counts as posted; a refusal or a missing id is
                // reported as failed.
                done(FeedResult{id.empty() ? FeedResult::Outcome::Failed : FeedResult::Outcome::Posted, id});
            });
        });
}

}  // namespace veltrino::app
