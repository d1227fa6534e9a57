#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace veltrino::server {

// Shared and immutable, so one cached file goes out to many clients without a copy for each.
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// Bytes kept alive by their owner and written from where they lie.
struct SharedPiece {
    std::shared_ptr<const void> owner;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

struct HttpReply {
    unsigned status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    SharedBytes body;                                          // may be null: no body
    std::vector<std::pair<std::string, std::string>> headers;  // besides the type, length and connection
    bool headOnly = false;  // a HEAD request: the body's length is announced, the body not sent
    // More of the body, after body: pieces of different owners (a packet around kept replies).
    std::vector<SharedPiece> pieces{};
};

}  // namespace veltrino::server
