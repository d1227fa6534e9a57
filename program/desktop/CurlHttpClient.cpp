/*
 * Runs HTTP requests on libcurl's multi interface without blocking the caller. send() pairs an
 * easy handle with a Transfer, which owns the data libcurl points at, and files both in Impl.
 * poll() moves the bytes, turns finished transfers into responses and only then calls their
 * callbacks. A request moves forward only while poll() is called again and again.
 */
#include "program/desktop/CurlHttpClient.h"

#include <curl/curl.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace veltrino::app {
namespace {

// libcurl keeps raw pointers to this object and to requestBody, so it must stay at one address
// until its handle is released.
struct Transfer {
    HttpClient::Callback done;
    std::string requestBody;
    curl_slist* headers = nullptr;
    HttpResponse response;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

// The limit is inclusive: with maxBytes 1000 and 900 bytes held, a chunk of 100 is kept, while one
// of 101 stops the transfer. tooLarge lets poll() tell this from other write errors.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->response.body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl abort the transfer
    }
    t->response.body.append(data, n);
    return n;
}

void ensureGlobalInit() {
    // The static runs the start-up once, even with several clients. If it throws, it stays
    // uninitialised and the next client tries again.
    static const bool initialised = [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl failed to start");
        return true;
    }();
    (void)initialised;
}

}  // namespace

struct CurlHttpClient::Impl {
    HttpLimits limits;
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    // Finished before poll() delivered them, e.g. a request refused at once; keeps "never inside send()".
    std::vector<std::pair<HttpClient::Callback, HttpResponse>> ready;

    // The handle leaves the multi handle first, since libcurl may use the header list and the
    // Transfer until then. The Transfer is erased last. The handle must be in transfers.
    void release(CURL* easy) {
        auto it = transfers.find(easy);
        curl_multi_remove_handle(multi, easy);
        curl_slist_free_all(it->second->headers);
        curl_easy_cleanup(easy);
        transfers.erase(it);
    }
};

CurlHttpClient::CurlHttpClient(HttpLimits limits) : impl_(std::make_unique<Impl>()) {
    ensureGlobalInit();
    impl_->limits = limits;
    impl_->multi = curl_multi_init();
    if (impl_->multi == nullptr) throw std::runtime_error("libcurl could not make a multi handle");
}

// Requests still under way are dropped without calling their callbacks. Easy handles have to go
// before the multi handle they belong to.
CurlHttpClient::~CurlHttpClient() {
    while (!impl_->transfers.empty()) impl_->release(impl_->transfers.begin()->first);
    curl_multi_cleanup(impl_->multi);
}

void CurlHttpClient::send(HttpRequest request, Callback done) {
    auto t = std::make_unique<Transfer>();
    t->done = std::move(done);
    t->requestBody = std::move(request.body);
    t->maxBytes = impl_->limits.maxResponseBytes;

    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        t->response.error = "libcurl could not make a request handle";
        impl_->ready.emplace_back(std::move(t->done), std::move(t->response));
        return;
    }
    for (const auto& [name, value] : request.headers) {
        // libcurl copies the string, so the temporary may die here, but it does not copy the list,
        // which therefore lives in the Transfer.
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    }
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, impl_->limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, impl_->limits.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    if (request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl does not copy these bytes, hence requestBody. The explicit size lets a body
        // contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->requestBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
    } else if (request.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_multi_add_handle(impl_->multi, easy);
    // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to libcurl
    // above stay valid.
    impl_->transfers.emplace(easy, std::move(t));
}

void CurlHttpClient::poll() {
    // Callbacks may send new requests or even destroy nothing of ours; collect first, call after.
    std::vector<std::pair<HttpClient::Callback, HttpResponse>> finished = std::move(impl_->ready);
    impl_->ready.clear();

    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        Transfer* t = impl_->transfers.at(easy).get();
        // This means the exchange itself worked: a 404 also lands here, with status 404 and no
        // error text.
        if (msg->data.result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            t->response.status = static_cast<int>(status);
            char* type = nullptr;
            curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
            if (type != nullptr) t->response.contentType = type;
        } else {
            // A failed transfer may have left part of a body, which must not pass for a whole one.
            t->response.body.clear();
            t->response.error = t->tooLarge ? "response larger than " + std::to_string(t->maxBytes) + " bytes"
                                            : curl_easy_strerror(msg->data.result);
        }
        finished.emplace_back(std::move(t->done), std::move(t->response));
        // Releasing the handle also invalidates msg and t, so everything needed from them is taken
        // before this.
        impl_->release(easy);
    }
    for (auto& [done, response] : finished) {
        if (done) done(response);
    }
}

std::size_t CurlHttpClient::inFlight() const { return impl_->transfers.size() + impl_->ready.size(); }

}  // namespace veltrino::app
