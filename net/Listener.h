#pragma once

// Asio 1.74 needs <utility> before its headers under C++20.
#include <utility>

#include <boost/asio/ip/tcp.hpp>

#include "net/ListenAddress.h"

namespace veltrino::net {

// Opens, binds and listens; throws std::runtime_error "cannot listen on HOST:PORT: why" when the
// address is taken or unusable (the host must be an IP address).
void listenOn(boost::asio::ip::tcp::acceptor& acceptor, const ListenAddress& address);

// The address actually bound (the real port when port 0 was asked for).
[[nodiscard]] ListenAddress boundAddress(const boost::asio::ip::tcp::acceptor& acceptor);

}  // namespace veltrino::net
