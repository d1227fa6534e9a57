/*
 * Sends blocking requests through one reused libcurl handle and returns each reply as an
 * HttpResult. The get and request methods set only the method and body options, then hand over to
 * perform, which adds the headers, runs the transfer and reads out the reply. Options stay on the
 * handle between calls, so each path must overwrite whatever the previous one left behind.
 */
#include "tests/support/live/HttpClient.h"

#include <curl/curl.h>

#include <stdexcept>

namespace veltrino::server::testing {
namespace {

// libcurl treats any return value other than the number of bytes offered as a write error and
// aborts the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

CURL* handle(void* easy) { return static_cast<CURL*>(easy); }

}  // namespace

HttpClient::HttpClient() : easy_(curl_easy_init()) {
    if (easy_ == nullptr) throw std::runtime_error("curl_easy_init failed");
    curl_easy_setopt(handle(easy_), CURLOPT_NOSIGNAL, 1L);
    // A bound so that a hung server fails the test instead of hanging it.
    curl_easy_setopt(handle(easy_), CURLOPT_TIMEOUT, 60L);
}

HttpClient::~HttpClient() { curl_easy_cleanup(handle(easy_)); }

HttpResult HttpClient::get(const std::string& url) {
    curl_easy_setopt(handle(easy_), CURLOPT_HTTPGET, 1L);
    // Clears a verb such as PUT left by an earlier request; otherwise it would replace GET on the
    // wire.
    curl_easy_setopt(handle(easy_), CURLOPT_CUSTOMREQUEST, nullptr);
    return perform(url, {});
}

HttpResult HttpClient::post(const std::string& url, const std::string& body, const std::string& contentType) {
    return request("POST", url, body, contentType);
}

HttpResult HttpClient::request(const std::string& method, const std::string& url, const std::string& body,
                               const std::string& contentType) {
    curl_easy_setopt(handle(easy_), CURLOPT_POST, 1L);
    // CURLOPT_POST makes libcurl send a body, and a custom verb changes only the method name, so
    // "DELETE" still carries its body.
    curl_easy_setopt(handle(easy_), CURLOPT_CUSTOMREQUEST, method == "POST" ? nullptr : method.c_str());
    // libcurl keeps this pointer without copying the bytes; body stays alive because perform
    // finishes the transfer before returning. The explicit size lets the body contain zero bytes.
    curl_easy_setopt(handle(easy_), CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(handle(easy_), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // No "Expect: 100-continue" round trip for large bodies.
    return perform(url, {"Content-Type: " + contentType, "Expect:"});
}

HttpResult HttpClient::perform(const std::string& url, const std::vector<std::string>& headers) {
    curl_slist* list = nullptr;
    for (const auto& header : headers) list = curl_slist_append(list, header.c_str());
    for (const auto& header : extraHeaders) list = curl_slist_append(list, header.c_str());
    HttpResult result;
    curl_easy_setopt(handle(easy_), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle(easy_), CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(handle(easy_), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(handle(easy_), CURLOPT_WRITEDATA, &result.body);
    if (curl_easy_perform(handle(easy_)) == CURLE_OK) {
        curl_easy_getinfo(handle(easy_), CURLINFO_RESPONSE_CODE, &result.status);
        char* type = nullptr;
        curl_easy_getinfo(handle(easy_), CURLINFO_CONTENT_TYPE, &type);
        if (type != nullptr) result.contentType = type;
        char* location = nullptr;  // redirects are reported, never followed
        curl_easy_getinfo(handle(easy_), CURLINFO_REDIRECT_URL, &location);
        if (location != nullptr) result.location = location;
    }
    // The handle outlives this list, so it must let go of it before the list is freed.
    curl_easy_setopt(handle(easy_), CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(list);
    return result;
}

}  // namespace veltrino::server::testing
