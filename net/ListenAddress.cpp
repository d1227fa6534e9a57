/*
 * Turns listen address text into a host and port and back. Parsing strips the brackets of an IPv6
 * host and toString puts them back, so "[::1]:8080" survives the round trip; whether the host is a
 * real address is not checked here.
 */
#include "net/ListenAddress.h"

#include <charconv>
#include <stdexcept>

namespace veltrino::net {

ListenAddress parseListenAddress(std::string_view text) {
    // The last colon parts host from port, as an IPv6 host has colons itself: in "[::1]:8080" it
    // is the one at 5.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        throw std::invalid_argument("listen address must be host:port, got \"" + std::string(text) + "\"");
    }
    std::string_view host = text.substr(0, colon);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') {
            throw std::invalid_argument("unbalanced brackets in listen address \"" + std::string(text) +
                                        "\"");
        }
        host = host.substr(1, host.size() - 2);
    }
    const std::string_view portText = text.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first non-digit, so "80x" is caught by the end check; 65536 fits an
    // unsigned and needs the range check.
    if (portText.empty() || error != std::errc{} || end != portText.data() + portText.size() ||
        port > 65535) {
        throw std::invalid_argument("listen port must be 0 to 65535, got \"" + std::string(portText) + "\"");
    }
    return ListenAddress{std::string(host), static_cast<std::uint16_t>(port)};
}

std::string toString(const ListenAddress& address) {
    const bool v6 = address.host.find(':') != std::string::npos;
    return (v6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}

}  // namespace veltrino::net
