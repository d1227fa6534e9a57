#include "server/http/HttpSession.h"

#include <algorithm>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <cstring>
#include <exception>
#include <span>
#include <variant>

#include "server/http/Router.h"
#include "server/http/site/StaticSite.h"
#include "server/logging/Log.h"
#include "server/remoting/RemotingGateway.h"

namespace veltrino::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// A client that keeps sending after we refused its request is cut off past this much.
constexpr std::size_t maxDrainBytes = 8 * 1024 * 1024;
// Read at once when a kept-alive connection's next request begins; small, as most connections wait.
constexpr std::size_t firstReadBytes = 1024;
constexpr std::size_t drainReadBytes = 4096;
// A large reply is written in slices of this size. Handed to the socket whole, a 140 KB reply more
// than the client's receive window took, at half load, as long as half the client's pause between
// requests at p99 (5 ms of 10); in slices its p99 is near a static server's.
constexpr std::size_t writeSliceBytes = 64 * 1024;

// Copies nothing: the result points into the parser and is valid only until respond() resets it.
std::string_view view(beast::string_view text) { return {text.data(), text.size()}; }

SharedBytes bytesOf(std::string_view text) {
    // One block copy (built from the string's iterators it would be a loop over the bytes).
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(text.size());
    std::memcpy(bytes->data(), text.data(), text.size());
    return bytes;
}

HttpReply textReply(unsigned status, std::string_view text) {
    auto body = std::make_shared<std::vector<std::uint8_t>>(text.size() + 1);
    std::memcpy(body->data(), text.data(), text.size());
    body->back() = '\n';
    return HttpReply{status, "text/plain; charset=utf-8", std::move(body), {}};
}

HttpReply fromApi(ApiReply reply) {
    return HttpReply{reply.status, std::move(reply.contentType), bytesOf(reply.body), {}};
}

const ApiRoute* apiFor(const std::vector<ApiRoute>& apis, std::string_view target) {
    // The first match wins, so of two overlapping prefixes the longer must be listed first.
    for (const ApiRoute& api : apis) {
        if (target.starts_with(api.prefix)) return &api;
    }
    return nullptr;
}

HttpReply fromGateway(GatewayReply reply) {
    if (auto* bad = std::get_if<BadPacket>(&reply))
        return textReply(400, "bad remoting packet: " + bad->description);
    auto& packet = std::get<amf::PacketBytes>(reply);
    const SharedBytes own = std::make_shared<const std::vector<std::uint8_t>>(std::move(packet.own));
    HttpReply answer{200, "application/x-amf", nullptr, {}};
    // The packet's own bytes with the shared values between them, each where it lies.
    std::size_t from = 0;
    const auto ownUpTo = [&](std::size_t to) {
        if (to > from) answer.pieces.push_back(SharedPiece{own, own->data() + from, to - from});
        from = to;
    };
    for (amf::SharedAt& shared : packet.shared) {
        ownUpTo(shared.at);
        const std::string& bytes = shared.value->bytes;
        answer.pieces.push_back(SharedPiece{
            std::move(shared.value), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    }
    ownUpTo(own->size());
    return answer;
}

}  // namespace

// The buffer can hold no more than a header may take, and larger bodies pass through it in pieces.
HttpSession::HttpSession(asio::ip::tcp::socket socket, ConnectionContext& context)
    : stream_(std::move(socket)), buffer_(context.limits.maxHeaderBytes), context_(context) {}

HttpSession::~HttpSession() {
    {
        const std::lock_guard lock(context_.mutex);
        context_.sessions.erase(this);
        if (idleAt_) context_.idle.erase(*idleAt_);
    }
    release();
}

void HttpSession::release() {
    // The flag makes repeated calls harmless: close() and the destructor both come here, but the
    // open count drops once.
    if (counted_) context_.open.fetch_sub(1);
    counted_ = false;
}

void HttpSession::start(bool overloaded) {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this(), overloaded] {
        {
            // The test and the registration share one lock, so a shutdown cannot slip between them
            // and miss this session. close() does not take this mutex, so it may be called while
            // holding it.
            const std::lock_guard lock(self->context_.mutex);
            if (self->context_.stopping) return self->close();
            self->context_.sessions.emplace(self.get(), self);
        }
        beast::error_code ignored;
        self->stream_.socket().set_option(asio::ip::tcp::no_delay(true), ignored);
        if (overloaded) {
            // The slot is given back before the refusal is written, so a slow refused client does
            // not keep others out.
            self->release();
            self->respond(textReply(503, "too many connections, try again later"), false);
            return;
        }
        self->readRequest();
    });
}

void HttpSession::shutdown() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
        // A request being answered finishes (its reply says Connection: close); a connection that
        // is only waiting for the next request is closed now.
        if (!self->busy_) self->stream_.cancel();
    });
}

void HttpSession::abort() {
    // A write in progress then fails and its handler calls close() again, which does no harm. A
    // job still on a worker runs to its end, and its reply fails on the closed socket.
    asio::post(stream_.get_executor(), [self = shared_from_this()] { self->close(); });
}

bool HttpSession::closeLongestIdle(ConnectionContext& context) {
    std::shared_ptr<HttpSession> longest;
    {
        const std::lock_guard lock(context.mutex);
        // One already on its way out is left where it is: its destructor takes it off the list.
        for (auto at = context.idle.begin(); at != context.idle.end(); ++at) {
            longest = at->lock();
            if (!longest) continue;
            longest->idleAt_.reset();
            context.idle.erase(at);
            break;
        }
    }
    if (!longest) return false;
    longest->abort();
    return true;
}

void HttpSession::enterIdle() {
    const std::lock_guard lock(context_.mutex);
    idleAt_ = context_.idle.insert(context_.idle.end(), weak_from_this());
}

bool HttpSession::leaveIdle() {
    const std::lock_guard lock(context_.mutex);
    if (!idleAt_) return false;
    context_.idle.erase(*idleAt_);
    idleAt_.reset();
    return true;
}

bool HttpSession::stopping() {
    const std::lock_guard lock(context_.mutex);
    return context_.stopping;
}

void HttpSession::awaitNextRequest() {
    if (buffer_.size() != 0) return readRequest();  // pipelined: it has begun already
    buffer_.shrink_to_fit();                        // a waiting connection keeps no request buffer
    stream_.expires_after(context_.limits.idleTimeout);
    enterIdle();
    stream_.async_read_some(buffer_.prepare(std::min(firstReadBytes, buffer_.max_size())),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                // Picked to make room for a new connection: closed, whatever came.
                                if (!self->leaveIdle() || ec) return self->close();
                                self->buffer_.commit(n);
                                self->readRequest();
                            });
}

void HttpSession::readRequest() {
    // A Beast parser serves one message, so each request gets a new one, with its limits set
    // before reading starts.
    parser_.emplace();
    parser_->body_limit(context_.limits.maxBodyBytes);
    parser_->header_limit(static_cast<std::uint32_t>(context_.limits.maxHeaderBytes));
    // The header has a short deadline of its own, so a client that sends nothing or trickles bytes
    // cannot hold a slot for long.
    stream_.expires_after(context_.limits.headerTimeout);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
}

void HttpSession::onHeader(beast::error_code ec) {
    if (ec) return failRead(ec);
    stream_.expires_after(context_.limits.idleTimeout);  // for the body
    // A client that sent this header may hold its body back until it gets the interim reply, so
    // that goes out before the body is read.
    if (!beast::iequals(parser_->get()[http::field::expect], "100-continue")) return readBody();
    auto go =
        std::make_shared<http::response<http::empty_body>>(http::status::continue_, parser_->get().version());
    http::async_write(stream_, *go,
                      [self = shared_from_this(), go](beast::error_code writeError, std::size_t) {
                          if (writeError) return self->close();
                          self->readBody();
                      });
}

void HttpSession::readBody() {
    // Continues with the same parser after the header. Bytes past the end of this request stay in
    // buffer_, where awaitNextRequest finds them.
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRequest(ec); });
}

void HttpSession::onRequest(beast::error_code ec) {
    if (ec) return failRead(ec);
    busy_ = true;
    stream_.expires_never();  // the worker pool may take a while; the reply gets a write deadline
    dispatch();
}

// Chooses between an error reply and a plain close. The replies end the connection, because after
// a failed read it is unknown where the next request would begin.
void HttpSession::failRead(beast::error_code ec) {
    if (ec == http::error::body_limit) {
        return respond(textReply(413, "request body larger than " +
                                          std::to_string(context_.limits.maxBodyBytes) + " bytes"),
                       false);
    }
    // The buffer overflows only on a header section (or trailer) beyond the same limit.
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
        return respond(textReply(431, "request header or trailer too large"), false);
    // End of stream, time-out, reset or our own shutdown: nothing worth answering.
    const bool parseError = ec.category() == beast::error_code(http::error::bad_method).category();
    if (!parseError || ec == http::error::end_of_stream || ec == http::error::partial_message) return close();
    respond(textReply(400, "malformed HTTP request: " + ec.message()), false);
}

void HttpSession::dispatch() {
    const auto& request = parser_->get();
    if (const ApiRoute* api = apiFor(context_.apis, view(request.target()))) return dispatchApi(*api);
    switch (routeFor(view(request.method_string()), view(request.target()))) {
        case Route::Gateway:
            return dispatchGateway();
        case Route::Health:
            return runOnWorker([this] {
                return context_.healthy() ? textReply(200, "ok") : textReply(503, "store unavailable");
            });
        case Route::MethodNotAllowed: {
            HttpReply reply = textReply(405, "method not allowed");
            reply.headers.emplace_back("Allow", allowedMethod(view(request.target())));
            return respond(std::move(reply), request.keep_alive());
        }
        case Route::NotFound: {
            const auto method = request.method();
            if (context_.site != nullptr && (method == http::verb::get || method == http::verb::head))
                return dispatchFile();
            return respond(textReply(404, "not found"), request.keep_alive());
        }
    }
}

// The I/O thread answers what memory answers; a packet holding a sign-in (password hashing, the
// Graph check) goes to the sign-in workers and the rest to the game workers, so that slow sign-ins
// never hold the workers that serve the games.
void HttpSession::dispatchGateway() {
    const auto& request = parser_->get();
    const auto& body = request.body();
    const std::span packet(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    if (auto reply = context_.gateway.handleAtOnce(packet))
        return respond(fromGateway(std::move(*reply)), request.keep_alive());
    beast::error_code ec;
    const auto peer = stream_.socket().remote_endpoint(ec);
    PacketOrigin origin{ec ? std::string() : peer.address().to_string(),
                        context_.gateway.holdsSignIn(packet)};
    auto& pool = origin.signInWorker ? context_.signIns : context_.workers;
    runOn(pool, [this, origin = std::move(origin), body = std::move(parser_->get().body())] {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
        return fromGateway(context_.gateway.handle(std::span(bytes, body.size()), origin));
    });
}

void HttpSession::dispatchApi(const ApiRoute& api) {
    auto& request = parser_->get();
    const std::string_view target = view(request.target());
    ApiRequest call{std::string(view(request.method_string())),
                    std::string(target.substr(0, target.find('?'))),
                    std::string(view(request[http::field::authorization])), std::move(request.body())};
    if (api.deferred) return deferApi(api, std::move(call));
    runOnWorker([&api, call = std::move(call)] { return fromApi(api.handler(call)); });
}

void HttpSession::dispatchFile() {
    // On a worker: a file's first request reads it from disk and compresses it.
    runOnWorker([this] {
        const auto& request = parser_->get();
        return context_.site->answer(StaticRequest{view(request.method_string()), view(request.target()),
                                                   view(request[http::field::accept_encoding]),
                                                   view(request[http::field::if_none_match]),
                                                   view(request[http::field::if_modified_since])});
    });
}

void HttpSession::deferApi(const ApiRoute& api, ApiRequest call) {
    // As runOnWorker, but the reply comes whenever the handler's responder is called.
    auto home = asio::prefer(stream_.get_executor(), asio::execution::outstanding_work.tracked);
    ApiResponder responder = [self = shared_from_this(), home](ApiReply reply) {
        asio::post(home, [self, reply = std::move(reply)]() mutable {
            self->respond(fromApi(std::move(reply)), self->parser_->get().keep_alive());
        });
    };
    asio::post(context_.workers, [&api, call = std::move(call), responder = std::move(responder)]() mutable {
        try {
            api.deferred(call, responder);
        } catch (const std::exception& e) {
            logLine(std::string("request failed: ") + e.what());
            responder(ApiReply{500, R"({"error":"internal error"})"});
        }
    });
}

template <class Job>
void HttpSession::runOnWorker(Job job) {
    runOn(context_.workers, std::move(job));
}

template <class Job>
void HttpSession::runOn(asio::thread_pool& pool, Job job) {
    // The tracked executor keeps the I/O threads running until the reply has been posted back.
    auto home = asio::prefer(stream_.get_executor(), asio::execution::outstanding_work.tracked);
    asio::post(pool, [self = shared_from_this(), home = std::move(home), job = std::move(job)]() mutable {
        HttpReply reply;
        try {
            reply = job();
        } catch (const std::exception& e) {
            logLine(std::string("request failed: ") + e.what());
            reply = textReply(500, "internal error");
        }
        asio::post(home, [self, reply = std::move(reply)]() mutable {
            self->respond(std::move(reply), self->parser_->get().keep_alive());
        });
    });
}

void HttpSession::respond(HttpReply reply, bool keepAlive) {
    busy_ = true;
    const unsigned version = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
    response_ =
        std::make_shared<http::response<SharedBytesBody>>(static_cast<http::status>(reply.status), version);
    response_->set(http::field::content_type, reply.contentType);
    for (const auto& [name, value] : reply.headers) response_->set(name, value);
    response_->keep_alive(keepAlive && !stopping());
    SharedBytesBody::value_type body;
    body.reserve(1 + reply.pieces.size());
    if (reply.body) body.push_back(SharedPiece{reply.body, reply.body->data(), reply.body->size()});
    body.insert(body.end(), reply.pieces.begin(), reply.pieces.end());
    if (reply.headOnly) {
        response_->content_length(SharedBytesBody::size(body));
    } else {
        response_->body() = std::move(body);
        response_->prepare_payload();
    }
    stream_.expires_after(context_.limits.idleTimeout);
    auto serializer = std::make_shared<http::response_serializer<SharedBytesBody>>(*response_);
    serializer->limit(writeSliceBytes);
    http::async_write(stream_, *serializer,
                      [self = shared_from_this(), serializer](beast::error_code ec, std::size_t) {
                          self->busy_ = false;
                          const bool again = self->response_->keep_alive();
                          self->response_.reset();
                          self->parser_.reset();
                          if (ec) return self->close();
                          if (!again) return self->closeAfterDraining();
                          if (self->stopping()) return self->close();
                          self->awaitNextRequest();
                      });
}

void HttpSession::closeAfterDraining() {
    // Closing with unread input makes the kernel reset the connection, which can destroy the reply
    // before the client reads it; so stop sending, then read and drop what is still coming.
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    // Set once for the whole drain and not renewed per read, so a trickling client cannot stretch
    // it.
    stream_.expires_after(context_.limits.headerTimeout);
    drain();
}

void HttpSession::drain() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(std::min(drainReadBytes, buffer_.max_size())),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                self->drained_ += n;
                                // An error is the usual end here, as the client's own close is
                                // reported as end of stream.
                                if (ec || self->drained_ > maxDrainBytes) return self->close();
                                self->drain();
                            });
}

void HttpSession::close() {
    // Uncounted before the client can see the close, so it may connect again at once.
    release();
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    // Errors are ignored because the socket may already be disconnected or closed; calling this
    // repeatedly is expected.
    stream_.socket().close(ignored);
}

}  // namespace veltrino::server
