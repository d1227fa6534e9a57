/*
 * Performs a web sign-in on a background thread: loads the page, posts its form with the login and
 * password, then requests the address the reply redirects to. Each openUrl call records the
 * address and starts one thread, so the caller can go on answering the final loopback request.
 */
#include "tests/support/live/SignInBrowser.h"

#include <curl/curl.h>

#include <map>

namespace veltrino::app::testing {
namespace {

std::size_t keep(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// One request without following redirects; the Location it points to, if any.
std::string fetch(const std::string& url, const std::string* form) {
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    // Setting the fields also turns the request into a POST; form is not copied and must outlive
    // the transfer.
    if (form != nullptr) curl_easy_setopt(easy, CURLOPT_POSTFIELDS, form->c_str());
    std::string location;
    if (curl_easy_perform(easy) == CURLE_OK) {
        char* to = nullptr;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &to);
        if (to != nullptr) location = to;
    }
    curl_easy_cleanup(easy);
    return location;
}

std::string escaped(const std::string& text) {
    char* raw = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
    std::string out = raw;
    curl_free(raw);
    return out;
}

}  // namespace

SignInBrowser::~SignInBrowser() {
    // Destroying a thread that is still joinable would terminate the process, and the threads read
    // this object's members until they finish.
    for (auto& tab : tabs_) tab.join();
}

bool SignInBrowser::openUrl(const std::string& url) {
    opened_.push_back(url);
    // The address is captured by value because the caller's string may be gone before the thread
    // uses it.
    tabs_.emplace_back([this, url] { signIn(url); });
    return true;
}

void SignInBrowser::signIn(const std::string& page) {
    (void)fetch(page, nullptr);  // the page itself, as the browser shows it
    const std::string query = page.substr(page.find('?') + 1);
    const std::string form = query + "&login=" + escaped(login_) + "&password=" + escaped(password_) +
                             "&decision=" + (cancels ? "cancel" : "login");
    const std::string back = fetch(page.substr(0, page.find('?')), &form);
    if (!back.empty()) (void)fetch(back, nullptr);
}

}  // namespace veltrino::app::testing
