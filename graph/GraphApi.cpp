/*
 * Answers requests for sign-in, tokens, profiles, friends and posts without touching the network.
 * A request enters through handle, which deals with cross-origin pages, and goes on to route,
 * which serves the public paths itself and passes the rest to withPerson for a token check.
 * Sign-in runs in order: signInPage checks the app and address, signIn issues a code, and exchange
 * turns it into a token. Grants and Feed hold the changing state, and a new token, a revocation or
 * a post is reported through noteChange.
 */
#include "graph/GraphApi.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "graph/Avatar.h"
#include "graph/LinkPages.h"
#include "graph/SignInPage.h"

namespace veltrino::graph {
namespace {

using nlohmann::json;

// The error code the outside service uses for every access-token problem; clients re-authorise on it.
constexpr int kTokenErrorCode = 190;
constexpr int kBadParameterCode = 100;

// GraphResponse is filled by position here and in the other replies: status, content type, body,
// location, noStore, allowOrigin, preflight. Reordering the struct's members would silently change
// what these lists mean.
GraphResponse jsonReply(unsigned status, const json& body) {
    return {status, "application/json", body.dump(), {}, false, {}, false};
}

// The type follows from the code: 190 gives "OAuthException", any other code
// "GraphMethodException". The reason member appears only when one is passed, as tokenError does.
GraphResponse errorReply(unsigned status, int code, const std::string& message,
                         const std::string& reason = {}) {
    json error{{"message", message},
               {"type", code == kTokenErrorCode ? "OAuthException" : "GraphMethodException"},
               {"code", code}};
    if (!reason.empty()) error["reason"] = reason;
    return jsonReply(status, json{{"error", error}});
}

GraphResponse tokenError(TokenState state) {
    switch (state) {
        case TokenState::Expired:
            return errorReply(400, kTokenErrorCode, "Error validating access token: the session has expired.",
                              "expired");
        case TokenState::Revoked:
            return errorReply(400, kTokenErrorCode,
                              "Error validating access token: the user has signed out or revoked the app.",
                              "revoked");
        // Valid lands here when debugToken finds a good token whose person is no longer in the
        // directory; it is reported as invalid, like an unknown one.
        case TokenState::Unknown:
        case TokenState::Valid:
            break;
    }
    return errorReply(400, kTokenErrorCode, "Invalid OAuth access token.", "invalid");
}

// A missing field and an empty one look the same to callers, which test for both with empty().
std::string field(const Fields& fields, const std::string& name) {
    const auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

// Only loopback addresses of the player's own machine may receive a code: a desktop app listens
// there, and nothing else can.
bool isLoopbackRedirect(const std::string& address) {
    for (const char* prefix : {"http://127.0.0.1:", "http://localhost:", "http://[::1]:"}) {
        const std::string p = prefix;
        if (address.rfind(p, 0) != 0) continue;
        const std::size_t digits = address.find_first_not_of("0123456789", p.size());
        return digits != p.size() && (digits == std::string::npos || address[digits] == '/');
    }
    return false;
}

std::string withQuery(const std::string& address, const Fields& extra) {
    std::string out = address + (address.find('?') == std::string::npos ? "?" : "&");
    bool first = true;
    for (const auto& [key, value] : extra) {
        if (!first) out += "&";
        out += url::percentEncode(key) + "=" + url::percentEncode(value);
        first = false;
    }
    return out;
}

// Marked noStore because the address may carry a sign-in code.
GraphResponse redirect(const std::string& to) {
    return {302, "text/plain; charset=utf-8", "", to, true, {}, false};
}

// An empty list returns every field. Otherwise names are split at commas without trimming, and
// unknown ones are skipped: "name,shoe" gives name and id, while "name, email" gives no email
// because " email" matches nothing. A person without a username has no such member, even when it
// is asked for.
json personJson(const Person& person, const std::string& fieldList) {
    json all{
        {"id", person.id}, {"name", person.name}, {"first_name", person.firstName}, {"email", person.email}};
    if (!person.username.empty()) all["username"] = person.username;
    if (fieldList.empty()) return all;
    json chosen = json::object();
    std::stringstream names(fieldList);
    std::string name;
    while (std::getline(names, name, ',')) {
        if (all.contains(name)) chosen[name] = all[name];
    }
    chosen["id"] = person.id;  // the id always comes back, as from the outside service
    return chosen;
}

// An unkeyed libsodium hash. Its fixed length is what lets passwordMatches hand both sides to
// sodium_memcmp with a single size.
std::array<unsigned char, crypto_generichash_BYTES> digest(const std::string& text) {
    std::array<unsigned char, crypto_generichash_BYTES> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), nullptr, 0);
    return out;
}

// The access_token field wins over the Authorization header. The "Bearer " prefix must match
// exactly, including case; with neither present the result is empty.
std::string bearerToken(const GraphRequest& request, const Fields& fields) {
    std::string given = field(fields, "access_token");
    if (!given.empty()) return given;
    const std::string prefix = "Bearer ";
    if (request.authorization.rfind(prefix, 0) == 0) return request.authorization.substr(prefix.size());
    return {};
}

}  // namespace

// The directory, settings and clock are held by value, but grants and feed are references and must
// outlive this object.
GraphApi::GraphApi(Directory directory, Grants& grants, Feed& feed, GraphSettings settings, Clock clock)
    : directory_(std::move(directory)),
      grants_(grants),
      feed_(feed),
      settings_(std::move(settings)),
      clock_(std::move(clock)) {}

void GraphApi::noteChange(const StateChange& change) const {
    // Calling an empty std::function would throw, so having no listener is allowed. The callback
    // runs before the reply is returned and receives a temporary, so it must copy whatever it
    // wants to keep.
    if (changed) changed(change);
}

bool GraphApi::passwordMatches(const std::string& typed) const {
    // Digests first, so the comparison takes the same time whatever the lengths.
    const auto a = digest(typed);
    const auto b = digest(settings_.password);
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

// An exact comparison. The empty string, which stands for a request without an Origin header,
// never counts as listed.
bool GraphApi::listedOrigin(const std::string& origin) const {
    return !origin.empty() && std::find(settings_.webOrigins.begin(), settings_.webOrigins.end(), origin) !=
                                  settings_.webOrigins.end();
}

// A loopback address, where a desktop app listens, or a page on a listed origin (and nothing that only
// begins like one: "http://game:8080.elsewhere/" is not on "http://game:8080").
bool GraphApi::redirectAllowed(const std::string& address) const {
    if (isLoopbackRedirect(address)) return true;
    return std::any_of(
        settings_.webOrigins.begin(), settings_.webOrigins.end(), [&](const std::string& origin) {
            return address.starts_with(origin) &&
                   (address.size() == origin.size() ||
                    std::string_view("/?#").find(address[origin.size()]) != std::string_view::npos);
        });
}

// A preflight is answered here, before routing, because browsers send it without the token that
// withPerson would demand. Every other reply to a listed page gets its origin, errors included, so
// the page's script can read why a call failed.
GraphResponse GraphApi::handle(const GraphRequest& request) {
    const bool fromPage = listedOrigin(request.origin);
    if (fromPage && request.method == "OPTIONS") {
        GraphResponse preflight{204, "text/plain; charset=utf-8", "", {}, false, request.origin, true};
        return preflight;
    }
    GraphResponse reply = route(request);
    if (fromPage) reply.allowOrigin = request.origin;
    return reply;
}

GraphResponse GraphApi::route(const GraphRequest& request) {
    const std::size_t queryAt = request.target.find('?');
    const std::string path = request.target.substr(0, queryAt);
    auto query = url::parseFields(queryAt == std::string::npos ? "" : request.target.substr(queryAt + 1));
    // Other methods get an empty but present set of fields, so a missing value in the next check
    // means only that parsing failed.
    auto form = request.method == "POST" ? url::parseFields(request.body) : std::optional<Fields>(Fields{});
    if (!query || !form) return errorReply(400, kBadParameterCode, "The request has a malformed parameter.");
    Fields fields = *query;
    // insert leaves existing keys alone, so the query wins over the form: "?to=1" with a body of
    // "to=2" keeps "1".
    fields.insert(form->begin(), form->end());

    if (path == "/health" && request.method == "GET")
        return {200, "text/plain; charset=utf-8", "ok\n", {}, false, {}, false};
    if (path == "/dialog/oauth" && request.method == "GET") return signInPage(fields);
    if (path == "/dialog/oauth" && request.method == "POST") return signIn(fields);
    if (path == "/oauth/access_token" && request.method == "POST") return exchange(fields);
    if (path == "/debug_token" && request.method == "GET") return debugToken(fields);

    constexpr std::string_view pagesPrefix = "/pages/";
    if (request.method == "GET" && path.starts_with(pagesPrefix)) {
        auto page = linkPageHtml(std::string_view(path).substr(pagesPrefix.size()));
        if (!page) return errorReply(404, kBadParameterCode, "No such page.");
        GraphResponse shown;
        shown.contentType = "text/html; charset=utf-8";
        shown.body = std::move(*page);
        return shown;
    }

    // "/{id}/picture" is public, as on the outside service.
    constexpr std::string_view pictureSuffix = "/picture";
    // The length test demands at least one character of id between the slashes. "/7/picture" has
    // 10 characters, and 10 - 1 - 8 leaves an id of length 1, "7"; "//picture" has 9 and is passed
    // on.
    if (request.method == "GET" && path.size() > pictureSuffix.size() + 1 && path.ends_with(pictureSuffix)) {
        const std::string id = path.substr(1, path.size() - 1 - pictureSuffix.size());
        if (directory_.find(id) == nullptr) return errorReply(404, kBadParameterCode, "No such person.");
        return {200, "image/png", avatarPng(id), {}, false, {}, false};
    }
    // Whatever is left needs a token, apart from unknown paths, which withPerson refuses first.
    return withPerson(request, path, fields);
}

// The order of the checks decides the answer: an unknown path gives 404 even without a token, then
// a bad token gives 400, and only a signed-in person learns through 405 that the method is wrong.
GraphResponse GraphApi::withPerson(const GraphRequest& request, const std::string& path,
                                   const Fields& fields) {
    const std::string token = bearerToken(request, fields);
    const TokenCheck checked = grants_.check(token);
    // Writing to "/{id}/feed" is known for POST only, so a GET of another person's feed is a 404
    // rather than a 405.
    const bool known = path == "/me" || path == "/me/friends" || path == "/me/feed" ||
                       path == "/me/permissions" || (path.ends_with("/feed") && request.method == "POST");
    if (!known) return errorReply(404, kBadParameterCode, "Unknown path " + path + ".");
    if (checked.state != TokenState::Valid)
        return tokenError(token.empty() ? TokenState::Unknown : checked.state);
    const Person* person = directory_.find(checked.personId);
    if (person == nullptr) return tokenError(TokenState::Unknown);  // the person left the people file

    if (path == "/me" && request.method == "GET") return me(*person, fields);
    if (path == "/me/friends" && request.method == "GET") return friends(*person, fields);
    if (path == "/me/feed" && request.method == "GET") return feedOf(*person);
    if (path == "/me/permissions" && request.method == "DELETE") return revoke(token);
    if (path.ends_with("/feed") && request.method == "POST") {
        // Cuts the wall's id out of the path: "/12/feed" has 8 characters, and 8 - 1 - 5 leaves
        // "12". For "me" the wall is the "to" field, or the person's own when that is empty.
        // post() checks the friendship in either case.
        std::string wall = path.substr(1, path.size() - 1 - std::string_view("/feed").size());
        if (wall == "me") wall = field(fields, "to").empty() ? person->id : field(fields, "to");
        return post(*person, wall, fields);
    }
    return errorReply(405, kBadParameterCode,
                      "Method " + request.method + " is not allowed on " + path + ".");
}

// Faults are shown as plain text instead of being sent to the redirect address, since that address
// has not been accepted yet. With no app id in the settings any non-empty client_id will do.
GraphResponse GraphApi::signInPage(const Fields& query) {
    const std::string appId = field(query, "client_id");
    if (appId.empty() || (!settings_.appId.empty() && appId != settings_.appId))
        return {400, "text/plain; charset=utf-8", "Unknown app id.\n", {}, false, {}, false};
    if (!redirectAllowed(field(query, "redirect_uri")))
        return {400,
                "text/plain; charset=utf-8",
                "The redirect address must be on this machine (loopback) or on a game page's origin.\n",
                {},
                false,
                {},
                false};
    return {200, "text/html; charset=utf-8", signInPageHtml(query, ""), {}, true, {}, false};
}

GraphResponse GraphApi::signIn(const Fields& form) {
    // The form comes back from the browser and may differ from what the page was opened with, so
    // app id and address are checked again before either is used.
    GraphResponse page = signInPage(form);  // the same checks of the app's request
    if (page.status != 200) return page;
    const std::string redirectTo = field(form, "redirect_uri");
    // The app's state value goes back on success and on refusal alike, so the app can match the
    // answer to its own request.
    Fields answer{{"state", field(form, "state")}};
    // Cancelling is handled before the login is looked up, so it needs no name or password.
    if (field(form, "decision") == "cancel") {
        answer["error"] = "access_denied";
        answer["error_reason"] = "user_denied";
        return redirect(withQuery(redirectTo, answer));
    }
    const Person* person = directory_.findByLogin(field(form, "login"));
    // An unknown login and a wrong password give the same message, so the page does not say which
    // of the two was wrong.
    if (person == nullptr || !passwordMatches(field(form, "password"))) {
        return {401,
                "text/html; charset=utf-8",
                signInPageHtml(form, "That e-mail or username and password do not match."),
                {},
                true,
                {},
                false};
    }
    // The code is tied to this client_id and the address as given, without the added query;
    // exchange must repeat both exactly or redeem refuses it.
    answer["code"] = grants_.issueCode(person->id, field(form, "client_id"), redirectTo);
    return redirect(withQuery(redirectTo, answer));
}

// The code is used up by redeem even when the app id or address does not match, so a failed
// exchange cannot be repeated with corrected fields; the person has to sign in again.
GraphResponse GraphApi::exchange(const Fields& form) {
    const auto token =
        grants_.redeem(field(form, "code"), field(form, "client_id"), field(form, "redirect_uri"));
    if (!token)
        return errorReply(400, kBadParameterCode,
                          "This sign-in code is not valid (used, stale or not ours).");
    // Reported before the reply is built, so the listener has seen the token by the time the
    // client receives it.
    noteChange(StateChange{{*token}, nullptr});
    GraphResponse reply = jsonReply(200, json{{"access_token", *token},
                                              {"token_type", "bearer"},
                                              {"expires_in", grants_.tokenLifetime().count()}});
    reply.noStore = true;
    return reply;
}

GraphResponse GraphApi::me(const Person& person, const Fields& query) const {
    return jsonReply(200, personJson(person, field(query, "fields")));
}

GraphResponse GraphApi::friends(const Person& person, const Fields& query) const {
    json data = json::array();
    for (const Person& other : directory_.people) {
        if (directory_.areFriends(person.id, other.id))
            data.push_back(personJson(other, field(query, "fields")));
    }
    // Counted before data is moved into the reply; afterwards its size would no longer be the
    // number of friends.
    const auto count = data.size();
    return jsonReply(200, json{{"data", std::move(data)}, {"summary", {{"total_count", count}}}});
}

// The author may write on their own wall or a friend's. Only the names in postFields() with a
// non-empty value are copied, and a post left with none of them is refused before the feed is
// touched.
GraphResponse GraphApi::post(const Person& person, const std::string& wall, const Fields& form) {
    if (wall != person.id && !directory_.areFriends(person.id, wall))
        return errorReply(400, kBadParameterCode, "Posts go on your own wall or a friend's.");
    Post entry;
    entry.from = person.id;
    entry.to = wall;
    for (const std::string& name : postFields()) {
        if (const auto value = field(form, name); !value.empty()) entry.fields[name] = value;
    }
    if (entry.fields.empty()) return errorReply(400, kBadParameterCode, "A post needs something to say.");
    entry.createdAt = std::chrono::duration_cast<std::chrono::seconds>(clock_().time_since_epoch()).count();
    const Post& added = feed_.add(std::move(entry));
    noteChange(StateChange{{}, &added});
    // The id is read from the post that add returned; none is set on entry here.
    return jsonReply(200, json{{"id", added.id}});
}

GraphResponse GraphApi::feedOf(const Person& person) const {
    json data = json::array();
    for (const Post& entry : feed_.involving(person.id)) {
        // Parentheses matter: they turn the map into a JSON object, while braces would wrap it in
        // an array. The members set below are added to that object.
        json item(entry.fields);
        item["id"] = entry.id;
        item["from"] = {{"id", entry.from}};
        item["to"] = {{"id", entry.to}};
        item["created_time"] = entry.createdAt;
        data.push_back(std::move(item));
    }
    return jsonReply(200, json{{"data", std::move(data)}});
}

// What a token is, for the app's own service: which app it was issued to and for whom. A token that
// cannot be used answers is_valid false, with the app when the token is known.
GraphResponse GraphApi::debugToken(const Fields& query) const {
    const std::string token = field(query, "input_token");
    if (token.empty()) return errorReply(400, kBadParameterCode, "The parameter input_token is required.");
    const TokenCheck checked = grants_.check(token);
    json data{{"is_valid", checked.state == TokenState::Valid}, {"type", "USER"}};
    // Unknown tokens have no app id, so app_id and expires_at appear for known ones only, expired
    // and revoked tokens included.
    if (!checked.appId.empty()) {
        data["app_id"] = checked.appId;
        data["expires_at"] = checked.expiresAt;
    }
    if (checked.state == TokenState::Valid && directory_.find(checked.personId) != nullptr) {
        data["user_id"] = checked.personId;
    } else {
        // Also reached by a valid token whose person has left the directory, so the is_valid set
        // above has to be overwritten.
        data["is_valid"] = false;
        // Borrows the error object from the reply that withPerson would give, so both describe a
        // token problem in the same words. The call itself still answers 200.
        data["error"] = json::parse(tokenError(checked.state).body)["error"];
    }
    return jsonReply(200, json{{"data", std::move(data)}});
}

// Signs the person out of the app everywhere, because Grants revokes all their tokens for it, not
// just the one presented. The listener gets the whole list.
GraphResponse GraphApi::revoke(const std::string& token) {
    noteChange(StateChange{grants_.revoke(token), nullptr});
    return jsonReply(200, json{{"success", true}});
}

}  // namespace veltrino::graph
