/*
 * Puts a TCP acceptor into the listening state and reports where it ended up. Each step runs only
 * if the error code is still clear, so one throw at the end covers open, bind and listen.
 */
#include "net/Listener.h"

#include <stdexcept>

namespace veltrino::net {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

void listenOn(tcp::acceptor& acceptor, const ListenAddress& address) {
    const std::string where = toString(address);
    boost::system::error_code ec;
    // Parses numeric addresses only and looks up no names, so "localhost" is refused.
    const auto ip = asio::ip::make_address(address.host, ec);
    if (ec) throw std::runtime_error("cannot listen on " + where + ": the host must be an IP address");
    const tcp::endpoint endpoint(ip, address.port);
    if (acceptor.open(endpoint.protocol(), ec); !ec) {
        // Lets a restarted server take its port back from connections still in TIME_WAIT.
        acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
        acceptor.bind(endpoint, ec);
    }
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) throw std::runtime_error("cannot listen on " + where + ": " + ec.message());
}

ListenAddress boundAddress(const tcp::acceptor& acceptor) {
    // Asks the socket, not the request, because port 0 becomes a real port only at bind.
    const auto endpoint = acceptor.local_endpoint();
    return ListenAddress{endpoint.address().to_string(), endpoint.port()};
}

}  // namespace veltrino::net
