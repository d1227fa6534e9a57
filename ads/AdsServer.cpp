/*
 * Carries AdsApi over HTTP with Beast on a single-threaded io_context. The accept loop makes a
 * Session per connection, which alternates between reading a request and writing its reply until
 * an error or a reply without keep-alive closes it. Pending handlers own the Session, so it lives
 * just as long as it has work under way. The constructor binds the port, but connections are
 * accepted only once run is called.
 */
#include "ads/AdsServer.h"

// Asio 1.74 needs <utility> before its headers under C++20.
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <csignal>
#include <iostream>
#include <optional>

#include "ads/AdsApi.h"
#include "net/Listener.h"

namespace veltrino::ads {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr std::size_t kMaxBody = 16 * 1024;
constexpr std::uint32_t kMaxHeader = 16 * 1024;
// Set anew before every read and write. It also limits how long a kept-alive connection may wait
// for its next request.
constexpr std::chrono::seconds kIdle{15};

std::string str(beast::string_view text) { return {text.data(), text.size()}; }

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, AdsApi& api) : stream_(std::move(socket)), api_(api) {}

    void read() {
        // A Beast parser handles one message, so each request gets a fresh one. buffer_ is kept,
        // as it may already hold the start of the next request.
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
        // The rest of an oversized request is still unread, so the connection cannot be used again
        // and keep-alive is off.
        if (ec == http::error::body_limit)
            return reply({413, "text/plain", "request body too large\n"}, false);
        if (ec == http::error::header_limit)
            return reply({431, "text/plain", "request header too large\n"}, false);
        if (ec) {
            const bool malformed = ec.category() == beast::error_code(http::error::bad_method).category();
            return malformed ? reply({400, "text/plain", "malformed HTTP request\n"}, false) : close();
        }
        const auto& request = parser_->get();
        AdsResponse out;
        // An exception that left this handler would come out of ioc.run() and end the server, so
        // it becomes a 500 for this request alone.
        try {
            out = api_.handle({str(request.method_string()), str(request.target()), request.body()});
        } catch (const std::exception& e) {
            std::cerr << "veltrino-ads: request failed: " << e.what() << '\n';
            out = {500, "text/plain", "internal error\n"};
        }
        reply(std::move(out), request.keep_alive());
    }

    void reply(AdsResponse out, bool keepAlive) {
        // Kept in a member because async_write needs the message until its handler runs; 11 means
        // HTTP/1.1.
        response_.emplace(static_cast<http::status>(out.status), 11);
        response_->set(http::field::content_type, out.contentType);
        response_->set(http::field::cache_control, "no-store");
        response_->body() = std::move(out.body);
        response_->keep_alive(keepAlive);
        // Works out Content-Length from the body, so it must follow the body's assignment.
        response_->prepare_payload();
        stream_.expires_after(kIdle);
        http::async_write(stream_, *response_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec || !self->response_->keep_alive()) return self->close();
                              self->read();
                          });
    }

    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::string_body>> response_;
    AdsApi& api_;
};

}  // namespace

struct AdsServer::Impl {
    // Declared first and so destroyed last, since the acceptor and the signal set depend on it.
    asio::io_context ioc{1};
    tcp::acceptor acceptor{ioc};
    asio::signal_set signals{ioc, SIGINT, SIGTERM};
    AdsApi& api;

    explicit Impl(AdsApi& a) : api(a) {}

    void accept() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            // Closing the acceptor in run ends the loop here; after other errors it goes on to the
            // next connection.
            if (ec == asio::error::operation_aborted) return;
            if (!ec) std::make_shared<Session>(std::move(socket), api)->read();
            accept();
        });
    }
};

AdsServer::AdsServer(const net::ListenAddress& listen, AdsApi& api) : impl_(std::make_unique<Impl>(api)) {
    net::listenOn(impl_->acceptor, listen);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
AdsServer::~AdsServer() = default;

net::ListenAddress AdsServer::address() const { return net::boundAddress(impl_->acceptor); }

void AdsServer::run() {
    impl_->signals.async_wait([this](beast::error_code, int) {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
        // Makes run return without waiting for open connections to finish their replies.
        impl_->ioc.stop();
    });
    impl_->accept();
    impl_->ioc.run();
}

}  // namespace veltrino::ads
