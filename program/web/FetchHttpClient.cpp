#include "program/web/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace veltrino::app {
namespace {

struct Transfer {
    void* owner = nullptr;                // the client's Impl
    emscripten_fetch_t* fetch = nullptr;  // once started
    HttpClient::Callback done;
    std::string method;
    std::string body;
    std::vector<std::string> headerTexts;
    std::vector<const char*> headers;  // name, value, ..., null: the form fetch takes
};

// "Content-Type: x\r\n..." as the browser gives the answer's headers; fetch has no single-header getter.
std::string contentTypeOf(emscripten_fetch_t* fetch) {
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string all(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, all.data(), all.size());
    all.resize(length);
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t end = std::min(all.find("\r\n", at), all.size());
        const std::string line = all.substr(at, end - at);
        const std::size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (colon != std::string::npos && name == "content-type") {
            const std::size_t start = line.find_first_not_of(' ', colon + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
        at = end + 2;
    }
    return {};
}

}  // namespace

struct FetchHttpClient::Impl {
    HttpLimits limits;
    std::map<Transfer*, std::unique_ptr<Transfer>> transfers;
    std::vector<std::pair<HttpClient::Callback, HttpResponse>> ready;

    // Both of fetch's endings: an HTTP answer of any status, or none (status 0) on a transport failure.
    static void finished(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        auto* self = static_cast<Impl*>(transfer->owner);
        const auto it = self->transfers.find(transfer);
        if (it == self->transfers.end()) return;
        HttpResponse response;
        response.status = fetch->status;
        if (fetch->status == 0) {
            response.error =
                "no answer from " + std::string(fetch->url != nullptr ? fetch->url : "the service");
        } else if (fetch->numBytes > self->limits.maxResponseBytes) {
            response.status = 0;
            response.error =
                "response larger than " + std::to_string(self->limits.maxResponseBytes) + " bytes";
        } else {
            response.contentType = contentTypeOf(fetch);
            if (fetch->data != nullptr)
                response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
        self->ready.emplace_back(std::move(it->second->done), std::move(response));
        self->transfers.erase(it);
        emscripten_fetch_close(fetch);
    }
};

FetchHttpClient::FetchHttpClient(HttpLimits limits) : impl_(std::make_unique<Impl>()) {
    impl_->limits = limits;
}

FetchHttpClient::~FetchHttpClient() {
    // Closing a fetch in flight aborts it: none of its callbacks come after.
    for (const auto& [key, transfer] : impl_->transfers) {
        if (transfer->fetch != nullptr) emscripten_fetch_close(transfer->fetch);
    }
}

void FetchHttpClient::send(HttpRequest request, Callback done) {
    auto t = std::make_unique<Transfer>();
    t->owner = impl_.get();
    t->done = std::move(done);
    t->method = std::move(request.method);
    t->body = std::move(request.body);
    for (auto& [name, value] : request.headers) {
        t->headerTexts.push_back(std::move(name));
        t->headerTexts.push_back(std::move(value));
    }
    for (const std::string& text : t->headerTexts) t->headers.push_back(text.c_str());
    t->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, t->method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = t->headers.data();
    if (!t->body.empty()) {
        attr.requestData = t->body.data();
        attr.requestDataSize = t->body.size();
    }
    // The browser has no connect time-out of its own; the whole transfer's bounds both.
    attr.timeoutMSecs = static_cast<unsigned long>(impl_->limits.totalTimeoutMs);
    attr.onsuccess = &Impl::finished;
    attr.onerror = &Impl::finished;
    // Filed before the call: a request the browser refuses at once ends inside it.
    Transfer* kept = t.get();
    attr.userData = kept;
    impl_->transfers.emplace(kept, std::move(t));
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    const auto it = impl_->transfers.find(kept);
    if (it == impl_->transfers.end()) return;
    if (fetch == nullptr) {
        impl_->ready.emplace_back(std::move(kept->done),
                                  HttpResponse{0, {}, {}, "the browser refused the request"});
        impl_->transfers.erase(it);
        return;
    }
    kept->fetch = fetch;
}

void FetchHttpClient::poll() {
    // Callbacks may send new requests: hand over what is ready now, and only that.
    std::vector<std::pair<HttpClient::Callback, HttpResponse>> finished = std::move(impl_->ready);
    impl_->ready.clear();
    for (auto& [done, response] : finished) {
        if (done) done(response);
    }
}

std::size_t FetchHttpClient::inFlight() const { return impl_->transfers.size() + impl_->ready.size(); }

}  // namespace veltrino::app
