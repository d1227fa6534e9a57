/*
 * Asks a debug_token endpoint about an access token and returns the user id only when every check
 * on the reply passes. facebookIdForToken makes the request with a curl handle of its own, collect
 * gathers the body, and idIfOurs judges it. A failed transfer, a status other than 200 or an
 * unexpected reply all end in nullopt, so a caller cannot tell them apart.
 */
#include "server/identity/GraphIdentityVerifier.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "server/logging/Log.h"

namespace veltrino::server {
namespace {

constexpr std::size_t maxReplyBytes = 64 * 1024;

std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
    auto& reply = *static_cast<std::string*>(target);
    const std::size_t n = size * count;
    // With 65,000 bytes held, a further 1,000 would pass the limit of 65,536, so nothing is taken.
    // Returning a count other than n is what tells curl to stop.
    if (reply.size() + n > maxReplyBytes) return 0;  // makes curl fail the transfer
    reply.append(data, n);
    return n;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

std::string escaped(CURL* easy, std::string_view text) {
    char* raw = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    std::string result = raw != nullptr ? raw : "";
    // The escaped text is allocated by curl and must go back through curl_free, after the copy is
    // made.
    curl_free(raw);
    return result;
}

// A missing field and one that is not a string both read as empty, so a numeric user_id counts as
// no id.
std::string textAt(const nlohmann::json& data, const char* name) {
    const auto found = data.find(name);
    return found != data.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

// A token is proof only while it is valid and was issued to this game: a token another app got
// for the same person must not sign in here.
std::optional<std::string> GraphIdentityVerifier::idIfOurs(std::string_view debugReply) const {
    // With exceptions off, malformed JSON gives a discarded value, which is not an object and
    // fails the next check.
    const auto json = nlohmann::json::parse(debugReply, nullptr, false);
    if (!json.is_object() || !json.contains("data") || !json["data"].is_object()) return std::nullopt;
    const auto& data = json["data"];
    const auto valid = data.find("is_valid");
    if (valid == data.end() || !valid->is_boolean() || !valid->get<bool>()) return std::nullopt;
    // An absent app_id reads as empty and cannot match, because facebookIdForToken returns early
    // while appId_ is empty.
    if (textAt(data, "app_id") != appId_) {
        logLine("identity check refused a token issued to another app");
        return std::nullopt;
    }
    std::string id = textAt(data, "user_id");
    if (id.empty()) return std::nullopt;
    return id;
}

// Trailing slashes are dropped because the request adds "/debug_token" itself; a base of slashes
// alone becomes empty, which turns checking off.
GraphIdentityVerifier::GraphIdentityVerifier(std::string graphBase, std::string appId,
                                             std::chrono::milliseconds timeout)
    : graphBase_(std::move(graphBase)), appId_(std::move(appId)), timeout_(timeout) {
    while (!graphBase_.empty() && graphBase_.back() == '/') graphBase_.pop_back();
    // Shared by all instances, so curl's global setup runs once per process, before any handle is
    // made here.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::optional<std::string> GraphIdentityVerifier::facebookIdForToken(std::string_view accessToken) {
    if (graphBase_.empty() || appId_.empty() || accessToken.empty()) return std::nullopt;
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) return std::nullopt;

    const std::string url = graphBase_ + "/debug_token?input_token=" + escaped(easy.get(), accessToken);
    std::string reply;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which does not go well with several threads.
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    // Bounds the whole transfer, connecting included.
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &reply);

    // Only curl's own error text is logged: the address carries the token.
    if (const CURLcode code = curl_easy_perform(easy.get()); code != CURLE_OK) {
        logLine(std::string("identity check failed: ") + curl_easy_strerror(code));
        return std::nullopt;
    }
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    // Redirects are not followed, as curl's default is, so a 302 also ends here without an id.
    if (status != 200) return std::nullopt;
    return idIfOurs(reply);
}

}  // namespace veltrino::server
