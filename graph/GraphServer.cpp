/*
 * Puts GraphApi behind an HTTP port. GraphServer listens from construction, and run() then accepts
 * connections and gives each one a Session, which loops through reading a request, calling the API
 * and writing the reply until the connection is to close. Everything runs on the thread that calls
 * run(), so requests reach the API one at a time and a slow one holds up the others.
 */
#include "graph/GraphServer.h"

// Asio 1.74 needs <utility> before its headers under C++20.
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <csignal>
#include <iostream>
#include <optional>

#include "graph/GraphApi.h"
#include "net/Listener.h"

namespace veltrino::graph {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr std::size_t kMaxBody = 64 * 1024;
constexpr std::uint32_t kMaxHeader = 16 * 1024;
// Set afresh for each read and each write. A request still incomplete after 15 seconds ends the
// connection, even if bytes keep arriving.
constexpr std::chrono::seconds kIdle{15};

std::string str(beast::string_view text) { return {text.data(), text.size()}; }

// Owned by its pending handlers: each captures a shared_ptr to the session, which is destroyed
// once no operation is outstanding. It must therefore be created with make_shared before read() is
// called.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, GraphApi& api) : stream_(std::move(socket)), api_(api) {}

    void read() {
        // A Beast parser handles a single message, so every request gets a new one. buffer_ is
        // kept, since it may already hold the start of the next request.
        parser_.emplace();
        parser_->body_limit(kMaxBody);
        parser_->header_limit(kMaxHeader);
        stream_.expires_after(kIdle);
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

private:
    void onRead(beast::error_code ec) {
        // After a limit is hit the rest of the request is still unread, so the connection cannot
        // be reused and closes after the reply.
        if (ec == http::error::body_limit) return reply(plain(413, "request body too large"), false);
        if (ec == http::error::header_limit) return reply(plain(431, "request header too large"), false);
        if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
            ec == asio::error::operation_aborted)
            return close();
        if (ec) {
            // Parser errors share the category of http::error and earn a 400; other errors, such
            // as a reset connection, leave nobody to answer.
            const bool malformed = ec.category() == beast::error_code(http::error::bad_method).category();
            return malformed ? reply(plain(400, "malformed HTTP request"), false) : close();
        }
        const auto& request = parser_->get();
        GraphRequest in{str(request.method_string()),
                        str(request.target()),
                        request.body(),
                        str(request[http::field::content_type]),
                        str(request[http::field::authorization]),
                        str(request[http::field::origin])};
        GraphResponse out;
        // An exception that escaped here would leave run() and end service for every connection;
        // caught, it costs this one request a 500.
        try {
            out = api_.handle(in);
        } catch (const std::exception& e) {
            std::cerr << "veltrino-graph: request failed: " << e.what() << '\n';
            out = plain(500, "internal error");
        }
        reply(std::move(out), request.keep_alive());
    }

    static GraphResponse plain(unsigned status, const std::string& text) {
        return {status, "text/plain; charset=utf-8", text + "\n", {}, false, {}, false};
    }

    void reply(GraphResponse out, bool keepAlive) {
        // Held in a member because async_write returns at once and needs the message until its
        // handler runs. The 11 is Beast's notation for HTTP/1.1.
        response_.emplace(static_cast<http::status>(out.status), 11);
        response_->set(http::field::content_type, out.contentType);
        if (!out.location.empty()) response_->set(http::field::location, out.location);
        if (out.noStore) response_->set(http::field::cache_control, "no-store");
        if (!out.allowOrigin.empty()) {
            response_->set(http::field::access_control_allow_origin, out.allowOrigin);
            // The reply differs by Origin, so a cache must not hand one page's copy to another.
            response_->set(http::field::vary, "Origin");
        }
        if (out.preflight) {
            response_->set(http::field::access_control_allow_methods, "GET, POST, DELETE");
            response_->set(http::field::access_control_allow_headers, "Authorization, Content-Type");
            response_->set(http::field::access_control_max_age, "600");
        }
        response_->body() = std::move(out.body);
        response_->keep_alive(keepAlive);
        // Sets Content-Length from the body, so it has to come after the body is in place.
        response_->prepare_payload();
        stream_.expires_after(kIdle);
        http::async_write(stream_, *response_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              const bool again = self->response_->keep_alive();
                              if (ec || !again) return self->close();
                              self->read();
                          });
    }

    void close() {
        // Errors are dropped because the peer may already have gone, and the socket is being given
        // up anyway.
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::string_body>> response_;
    GraphApi& api_;
};

}  // namespace

struct GraphServer::Impl {
    // Declared first so that it is built before the acceptor and signal set that use it, and
    // destroyed after them.
    asio::io_context ioc{1};
    tcp::acceptor acceptor{ioc};
    asio::signal_set signals{ioc, SIGINT, SIGTERM};
    GraphApi& api;

    explicit Impl(GraphApi& a) : api(a) {}

    void accept() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            // The acceptor was closed, so the loop ends. Other errors lose one connection and
            // accepting goes on.
            if (ec == asio::error::operation_aborted) return;
            if (!ec) std::make_shared<Session>(std::move(socket), api)->read();
            accept();
        });
    }
};

GraphServer::GraphServer(const net::ListenAddress& listen, GraphApi& api)
    : impl_(std::make_unique<Impl>(api)) {
    net::listenOn(impl_->acceptor, listen);
}

GraphServer::~GraphServer() = default;

net::ListenAddress GraphServer::address() const { return net::boundAddress(impl_->acceptor); }

// Blocks until SIGINT or SIGTERM arrives. Stopping the context makes ioc.run() return without
// waiting for open sessions, so replies still being written may be cut off.
void GraphServer::run() {
    impl_->signals.async_wait([this](beast::error_code, int) {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
        impl_->ioc.stop();
    });
    impl_->accept();
    impl_->ioc.run();
}

}  // namespace veltrino::graph
