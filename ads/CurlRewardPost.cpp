/*
 * Builds the function that AdsApi uses to deliver reward notices, as a blocking libcurl POST. Each
 * call makes its own handle and header list, frees them on every way out, and boils the outcome
 * down to the HTTP status, or 0 when there was no answer.
 */
#include "ads/CurlRewardPost.h"

#include <curl/curl.h>

#include <iostream>
#include <memory>
#include <mutex>

namespace veltrino::ads {

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Claims the whole chunk as handled, as any other count makes libcurl fail the transfer. Without
// this callback the reply's body would go to standard output.
std::size_t discard(char* /*data*/, std::size_t size, std::size_t count, void* /*unused*/) {
    return size * count;
}

}  // namespace

RewardPost curlRewardPost(std::string url, std::chrono::milliseconds timeout) {
    static std::once_flag once;
    // libcurl's global set-up must come before the first handle and is needed once per process,
    // however many posters are made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return [url = std::move(url), timeout](const std::string& body,
                                           const std::string& authorization) -> unsigned {
        const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
        if (!easy) return 0;
        curl_slist* raw = curl_slist_append(nullptr, "Content-Type: application/json");
        // curl_slist_append copies the string, so the temporary may go at the end of this line.
        raw = curl_slist_append(raw, ("Authorization: " + authorization).c_str());
        const std::unique_ptr<curl_slist, ListDeleter> headers(raw);
        curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
        // Covers the whole transfer, connecting included, so the caller is held no longer than
        // about this.
        curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
        curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers.get());
        // libcurl keeps only the pointer; body must stay unchanged until curl_easy_perform
        // returns.
        curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, discard);
        // An HTTP error status still counts as CURLE_OK here, so a 403 goes on to the status
        // below, while a refused connection or a time-out gives 0.
        if (const CURLcode code = curl_easy_perform(easy.get()); code != CURLE_OK) {
            std::cerr << "veltrino-ads: reward notice not delivered: " << curl_easy_strerror(code) << '\n';
            return 0;
        }
        long status = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
        if (status != 200)
            std::cerr << "veltrino-ads: the game service answered a reward notice with " << status << '\n';
        return static_cast<unsigned>(status);
    };
}

}  // namespace veltrino::ads
