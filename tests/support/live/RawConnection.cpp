/*
 * Opens a blocking loopback socket, writes bytes exactly as given and reads the answer back as one
 * string. Failures to connect or send throw, whereas reading simply ends and returns what has
 * arrived, so callers must check the text for what they expected.
 */
#include "tests/support/live/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace veltrino::server::testing {

RawConnection::RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
    }
}

RawConnection::~RawConnection() { ::close(fd_); }

void RawConnection::send(const std::string& bytes) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would kill the test. A partial write also throws.
    if (::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("send failed");
    }
}

// An empty marker switches off the search, leaving only close, error, timeout or the size bound to
// end the read.
std::string RawConnection::readUntilClosed() { return readUntil({}); }

std::string RawConnection::readUntil(const std::string& marker) {
    std::string received;
    char buffer[1];
    // Byte by byte so nothing after the marker is taken; the bounds only keep a broken server from
    // hanging the test.
    while (received.size() < 1024 * 1024 && (marker.empty() || received.find(marker) == std::string::npos)) {
        pollfd p{fd_, POLLIN, 0};
        // The 60 seconds apply to each wait for data, not to the whole read.
        if (::poll(&p, 1, 60000) <= 0) break;
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return received;
}

}  // namespace veltrino::server::testing
