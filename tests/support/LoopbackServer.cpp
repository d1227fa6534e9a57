/*
 * Answers HTTP requests on a background thread, one connection after another, with whatever string
 * the handler returns. The constructor binds and listens before it starts the thread, so url()
 * works at once. The handler runs on that thread, so state it shares with the test needs its own
 * guarding. Both waiting loops wake every 50 ms to look at the stop flag, which lets the
 * destructor join.
 */
#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace veltrino::support {
namespace {

// Reads headers plus Content-Length bytes of body, or gives up after the stop flag is raised.
std::string readRequest(int fd, const std::atomic<bool>& stop) {
    std::string data;
    char buf[4096];
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // The peer closed or the read failed; what has arrived so far is returned, perhaps
        // incomplete.
        if (n <= 0) break;
        data.append(buf, static_cast<std::size_t>(n));
        // The whole text is searched again because the blank line may be split between two reads.
        const auto end = data.find("\r\n\r\n");
        if (end == std::string::npos) continue;
        std::size_t length = 0;
        const auto cl = data.find("Content-Length: ");
        if (cl != std::string::npos && cl < end) length = std::stoul(data.substr(cl + 16));
        // With the blank line at 100 and a length of 20, the request is complete at 124 bytes.
        if (data.size() >= end + 4 + length) break;
    }
    return data;
}

}  // namespace

std::string httpResponse(int status, const std::string& body, const std::string& contentType) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0) {
        throw std::runtime_error("loopback server could not listen");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
    // The flag must be raised before the join, and the socket closed after it, since the thread
    // still polls it.
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LoopbackServer::lastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

void LoopbackServer::run() {
    std::vector<int> held;  // unanswered connections stay open until the server stops
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        const std::string request = readRequest(fd, stop_);
        {
            // Stored before the handler runs, so a client that has its answer finds its request
            // here.
            std::lock_guard lock(mutex_);
            lastRequest_ = request;
        }
        const std::string reply = handler_(request);
        if (reply.empty()) {
            held.push_back(fd);
            continue;
        }
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(fd);
    }
    for (int fd : held) ::close(fd);
}

}  // namespace veltrino::support
