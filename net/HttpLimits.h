#pragma once

#include <chrono>
#include <cstddef>

namespace veltrino::net {

// What one connection may cost a server before it is refused or closed.
struct HttpLimits {
    std::size_t maxBodyBytes = 1024 * 1024;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxConnections = 10000;  // an idle connection costs a few KiB (see server/README.md)
    // A connection must deliver a complete request header this soon after it opens or after its
    // next request began, so silent or trickling sockets cannot hold slots.
    std::chrono::seconds headerTimeout{5};
    // Waiting for the next request on a kept-alive connection, reading a body, writing a reply.
    std::chrono::seconds idleTimeout{30};
};

}  // namespace veltrino::net
