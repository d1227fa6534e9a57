#pragma once

#include <string>

namespace veltrino::server::testing {

// A plain TCP connection to 127.0.0.1, for bytes no HTTP client would send.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void send(const std::string& bytes);
    // What the server sends up to and including the marker (or until it closes).
    std::string readUntil(const std::string& marker);
    // Everything the server sends until it closes the connection.
    std::string readUntilClosed();

private:
    int fd_ = -1;
};

}  // namespace veltrino::server::testing
