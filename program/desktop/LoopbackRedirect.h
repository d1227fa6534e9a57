#pragma once

#include <map>
#include <optional>
#include <string>

namespace veltrino::app {

// Where the system browser comes back to after a sign-in: a listening socket on 127.0.0.1 at a free
// port, read without blocking from the main loop. It answers the first request for its path with
// a short page and hands over the request's query fields; anything else gets 404.
class LoopbackRedirect {
public:
    // Throws std::runtime_error when no loopback port can be had.
    LoopbackRedirect();
    ~LoopbackRedirect();
    LoopbackRedirect(const LoopbackRedirect&) = delete;
    LoopbackRedirect& operator=(const LoopbackRedirect&) = delete;

    [[nodiscard]] const std::string& address() const { return address_; }

    // The query fields of the redirect once it has come; nothing until then. Never blocks.
    std::optional<std::map<std::string, std::string>> poll();

private:
    bool readFrom(int fd);

    int listenFd_ = -1;
    int clientFd_ = -1;
    std::string request_;
    std::string address_;
};

}  // namespace veltrino::app
