#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace veltrino::support {

// A one-thread HTTP stand-in on 127.0.0.1: reads one request per connection, answers with what the
// handler returns (a whole raw HTTP response), or keeps the connection open unanswered when it
// returns an empty string.
class LoopbackServer {
public:
    using Handler = std::function<std::string(const std::string& rawRequest)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] std::string url(const std::string& path = "/") const;
    [[nodiscard]] std::string lastRequest() const;

private:
    void run();

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::string lastRequest_;
    std::thread thread_;
};

std::string httpResponse(int status, const std::string& body,
                         const std::string& contentType = "application/x-amf");

}  // namespace veltrino::support
