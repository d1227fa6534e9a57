#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace veltrino::server::testing {

// A Graph service on 127.0.0.1 for the identity check: the access token "fb-token-ID" belongs to
// the Facebook id ID; every other token is refused with 400.
class GraphStandIn {
public:
    GraphStandIn();
    ~GraphStandIn();
    GraphStandIn(const GraphStandIn&) = delete;
    GraphStandIn& operator=(const GraphStandIn&) = delete;

    [[nodiscard]] std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    static std::string tokenFor(const std::string& facebookId) { return "fb-token-" + facebookId; }

private:
    void run();

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace veltrino::server::testing
