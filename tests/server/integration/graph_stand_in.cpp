#include "tests/server/integration/graph_stand_in.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace veltrino::server::testing {
namespace {

std::string readHead(int fd) {
    std::string data;
    char buffer[2048];
    while (data.find("\r\n\r\n") == std::string::npos && data.size() < 65536) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

std::string answer(const std::string& head) {
    const std::string prefix = "GET /me?fields=id&access_token=fb-token-";
    const bool known = head.rfind(prefix, 0) == 0;
    const std::string id =
        known ? head.substr(prefix.size(), head.find(' ', prefix.size()) - prefix.size()) : "";
    const bool ok = known && !id.empty();
    const std::string body =
        ok ? R"({"id":")" + id + R"("})" : R"({"error":{"message":"Invalid OAuth access token."}})";
    return std::string("HTTP/1.1 ") + (ok ? "200 OK" : "400 Bad Request") +
           "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

GraphStandIn::GraphStandIn() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0) {
        throw std::runtime_error("graph stand-in could not listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

GraphStandIn::~GraphStandIn() {
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
}

void GraphStandIn::run() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        const std::string reply = answer(readHead(fd));
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(fd);
    }
}

}  // namespace veltrino::server::testing
