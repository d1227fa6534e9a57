#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrino::net {

struct ListenAddress {
    std::string host = "127.0.0.1";
    std::uint16_t port = 8080;  // 0 asks the system for a free port
};

// "host:port" (an IPv6 host in brackets); throws std::invalid_argument with the reason.
ListenAddress parseListenAddress(std::string_view text);

std::string toString(const ListenAddress& address);

}  // namespace veltrino::net
