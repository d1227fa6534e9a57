/*
 * Tests how "host:port" text is read into a ListenAddress and printed again, and what listenOn
 * reports when it cannot use an address.
 */
#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <stdexcept>
#include <string>

#include "net/ListenAddress.h"
#include "net/Listener.h"

namespace veltrino::net {
namespace {

TEST(ListenAddress, ReadsHostAndPortAndPrintsThemBack) {
    struct Case {
        const char* text;
        const char* host;
        std::uint16_t port;
    };
    // Covers both ends of the port range, 0 and 65535. The IPv6 host loses its brackets when read
    // and gets them back when printed.
    for (const Case& c : {Case{"127.0.0.1:8080", "127.0.0.1", 8080}, Case{"0.0.0.0:0", "0.0.0.0", 0},
                          Case{"[::1]:65535", "::1", 65535}}) {
        const ListenAddress address = parseListenAddress(c.text);
        EXPECT_EQ(address.host, c.host) << c.text;
        EXPECT_EQ(address.port, c.port) << c.text;
        EXPECT_EQ(toString(address), c.text);
    }
}

TEST(ListenAddress, RefusesWhatIsNoHostAndPort) {
    // 65536 is one more than 16 bits can hold, and "80x" must not pass as 80 with the rest
    // ignored.
    for (const char* text : {"8080", ":8080", "host:", "host:65536", "host:80x", "[::1:80", "[]:80"})
        EXPECT_THROW(parseListenAddress(text), std::invalid_argument) << text;
}

TEST(Listener, NamesTheAddressItCannotUse) {
    boost::asio::io_context ioc;
    boost::asio::ip::tcp::acceptor first(ioc);
    // The system picks the port and boundAddress reads back the real one, so the second attempt is
    // sure to meet a port in use.
    listenOn(first, {"127.0.0.1", 0});
    const ListenAddress taken = boundAddress(first);
    EXPECT_NE(taken.port, 0);
    // localhost is tried with port 0, so it is the name that fails and not a busy port.
    for (const ListenAddress& bad : {taken, ListenAddress{"localhost", 0}}) {
        boost::asio::ip::tcp::acceptor second(ioc);
        try {
            listenOn(second, bad);
            ADD_FAILURE() << toString(bad) << " was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("cannot listen on " + toString(bad) + ": ", 0), 0u)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace veltrino::net
