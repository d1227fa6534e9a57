#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace veltrino::app {

struct HttpRequest {
    std::string method = "POST";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct HttpResponse {
    int status = 0;  // 0 when no HTTP answer arrived
    std::string contentType;
    std::string body;
    std::string error;  // transport failure (no connection, time-out, too large); empty otherwise

    [[nodiscard]] bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct HttpLimits {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs =
        40'000;  // longer than the game's 25 s retry offer, so a retry never races a live transfer for long
    std::size_t maxResponseBytes = 8u << 20;
};

// HTTP for the UI loop: send() returns at once, the callback runs later from poll(), exactly once,
// on the thread that polls. Nothing blocks and nothing runs on another thread.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;
    virtual void send(HttpRequest request, Callback done) = 0;
    virtual void poll() = 0;
    [[nodiscard]] virtual std::size_t inFlight() const = 0;
};

}  // namespace veltrino::app
