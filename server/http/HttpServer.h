#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "server/config/ServerSettings.h"
#include "server/http/ApiRoute.h"

namespace veltrino::server {

class RemotingGateway;
class StaticSite;

// Answers "is the store usable?"; runs on a worker thread.
using HealthCheck = std::function<bool()>;

// The asynchronous HTTP front: several I/O threads, each with an event loop and connections of its
// own, parse and answer; the gateway and the health check run on a pool of worker threads so that
// database work never stalls the I/O threads (a check-in answered from memory stays on its thread),
// and packets holding a sign-in on a smaller pool of their own, so that password hashing and a slow
// Graph service hold only sign-ins.
class HttpServer {
public:
    // Binds the listening socket at once; throws std::runtime_error with a readable reason when the
    // address is taken or unusable.
    // apis are served beside the gateway, each under its own path prefix; the site's files answer
    // GET and HEAD on every other path.
    HttpServer(const ServerSettings& settings, RemotingGateway& gateway, HealthCheck healthy,
               std::vector<ApiRoute> apis = {}, StaticSite* site = nullptr);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // The address actually bound (the real port when port 0 was asked for).
    [[nodiscard]] net::ListenAddress address() const;
    // Connections alive now, those being refused included.
    [[nodiscard]] std::size_t openConnections() const;

    // Serves until SIGTERM or SIGINT (or stop()), then stops accepting, answers held polls, lets
    // requests in flight finish and returns. Replies still unsent after the drain bound are dropped
    // with their connections; work already handed to a worker is finished first.
    void run();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace veltrino::server
