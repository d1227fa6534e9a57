#pragma once

// Asio 1.74 needs <utility> before its headers under C++20.
#include <utility>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/config/ServerSettings.h"
#include "server/http/HttpReply.h"
#include "server/http/HttpServer.h"
#include "server/http/SharedBytesBody.h"

namespace veltrino::server {

class HttpSession;
class StaticSite;

// What every connection of one server shares.
struct ConnectionContext {
    net::HttpLimits limits;
    RemotingGateway& gateway;
    HealthCheck healthy;
    boost::asio::thread_pool& workers;
    boost::asio::thread_pool& signIns;  // packets holding a sign-in: password hashing, outside checks
    std::vector<ApiRoute> apis;
    StaticSite* site;                  // null: no files served
    std::atomic<std::size_t> open{0};  // connections alive, including those being refused

    std::mutex mutex{};  // guards the three below
    bool stopping = false;
    std::unordered_map<const HttpSession*, std::weak_ptr<HttpSession>> sessions{};
    // Kept-alive connections waiting for their next request, the longest waiting first.
    std::list<std::weak_ptr<HttpSession>> idle{};
};

// One client connection: reads requests under the size limits and deadlines, hands gateway and
// health work to the worker pool, writes the reply back on the connection's strand, keeps the
// connection alive when the client asks for it.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, ConnectionContext& context);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // overloaded: the server is at its connection limit, so this one only gets a 503 and gives its
    // slot back at once.
    void start(bool overloaded);

    // Thread-safe: finish the request being answered, if any, then close.
    void shutdown();
    // Thread-safe: close now, whatever is under way; a reply not yet written is dropped.
    void abort();

    // Thread-safe: closes the kept-alive connection that has waited longest for its next request,
    // so that a new one may take its slot; false when none is waiting. A client whose next request
    // meets the close sends it again on a new connection, as after any idle close.
    static bool closeLongestIdle(ConnectionContext& context);

private:
    void awaitNextRequest();
    // Under the context's lock: the connection waits for its next request among the idle ones,
    // and stops waiting; false when it was picked to be closed meanwhile.
    void enterIdle();
    bool leaveIdle();
    void readRequest();
    void onHeader(boost::beast::error_code ec);
    void readBody();
    void onRequest(boost::beast::error_code ec);
    void failRead(boost::beast::error_code ec);
    void dispatch();
    void dispatchApi(const ApiRoute& api);
    void dispatchFile();
    void deferApi(const ApiRoute& api, ApiRequest call);
    void dispatchGateway();
    template <class Job>
    void runOnWorker(Job job);
    template <class Job>
    void runOn(boost::asio::thread_pool& pool, Job job);
    void respond(HttpReply reply, bool keepAlive);
    void closeAfterDraining();
    void drain();
    void close();
    void release();
    bool stopping();

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;  // bounded by the header limit, which so also bounds trailers
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    std::shared_ptr<boost::beast::http::response<SharedBytesBody>> response_;
    ConnectionContext& context_;
    bool busy_ = false;    // between a complete request and the end of writing its reply
    bool counted_ = true;  // still counted among the open connections
    // Its place among the idle connections, while it waits there (guarded by the context's lock).
    std::optional<std::list<std::weak_ptr<HttpSession>>::iterator> idleAt_;
    std::size_t drained_ = 0;
};

}  // namespace veltrino::server
