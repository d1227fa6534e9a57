// Any bytes as everything one client sends on a connection before it stops sending: the session
// answers, refuses or closes, and the I/O loop never sees an exception (one reaching run() here
// is reported as a crash). The gateway's backend answers every call with true.
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "server/http/HttpSession.h"
#include "server/remoting/GatewayBackend.h"
#include "server/remoting/RemotingGateway.h"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace veltrino::server;

class AgreeingBackend final : public GatewayBackend {
public:
    CallResult call(const CallContext&, std::string_view, const std::vector<veltrino::amf::Value>&) override {
        return CallResult{true, std::nullopt};
    }
    std::optional<std::int64_t> sessionAccount(std::string_view) override { return 1; }
    std::string issueSession(std::int64_t) override { return "token"; }
};

// The server's own limits, with deadlines short enough that no input can stall the run for long.
veltrino::net::HttpLimits shortDeadlines() {
    veltrino::net::HttpLimits limits;
    limits.headerTimeout = std::chrono::seconds(1);
    limits.idleTimeout = std::chrono::seconds(1);
    return limits;
}

struct Harness {
    asio::io_context ioc;
    asio::thread_pool workers{1};
    AgreeingBackend backend;
    RemotingGateway gateway{backend};
    ConnectionContext context{shortDeadlines(), gateway, [] { return true; }, workers, workers, {}, nullptr};
    tcp::acceptor acceptor{ioc, tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
};

// Reads what the server sends until it closes the connection.
void readAll(tcp::socket& client, std::vector<char>& scratch) {
    client.async_read_some(asio::buffer(scratch),
                           [&client, &scratch](boost::system::error_code ec, std::size_t) {
                               if (!ec) readAll(client, scratch);
                           });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    tcp::socket client(harness.ioc);
    client.connect(harness.acceptor.local_endpoint());
    tcp::socket server = harness.acceptor.accept();
    harness.context.open.fetch_add(1);
    std::make_shared<HttpSession>(std::move(server), harness.context)->start(false);

    asio::async_write(client, asio::buffer(data, size), [&client](boost::system::error_code, std::size_t) {
        boost::system::error_code ignored;
        client.shutdown(tcp::socket::shutdown_send, ignored);
    });
    std::vector<char> scratch(16 * 1024);
    readAll(client, scratch);
    harness.ioc.restart();
    harness.ioc.run();
    return 0;
}
