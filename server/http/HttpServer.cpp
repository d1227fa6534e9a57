#include "server/http/HttpServer.h"

#include <utility>

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "net/Listener.h"
#include "server/http/HttpSession.h"
#include "server/http/OpenFileLimit.h"
#include "server/logging/Log.h"

namespace veltrino::server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// A handler that throws unwinds out of run() and takes its connection's handlers, the only owners
// of that connection, with it, which closes the connection; the thread then serves the others on.
void runContained(asio::io_context& ioc) {
    // Asio allows run() to be called again after an exception without a restart. A normal return
    // means that no work is left, which ends the loop.
    while (true) {
        try {
            ioc.run();
            return;
        } catch (const std::exception& e) {
            logLine(std::string("a connection failed and was closed: ") + e.what());
        }
    }
}

// One event loop per I/O thread, each with connections of its own, so that no thread waits on
// another's queue or wakes another for a connection's next step.
std::vector<std::unique_ptr<asio::io_context>> eventLoops(int threads) {
    std::vector<std::unique_ptr<asio::io_context>> loops;
    for (int i = 0; i < std::max(1, threads); ++i) loops.push_back(std::make_unique<asio::io_context>(1));
    return loops;
}

}  // namespace

struct HttpServer::Impl {
    Impl(const ServerSettings& settings, RemotingGateway& gateway, HealthCheck healthy,
         std::vector<ApiRoute> apis, StaticSite* site)
        : loops(eventLoops(settings.ioThreads)),
          workers(static_cast<std::size_t>(settings.workerThreads)),
          signIns(static_cast<std::size_t>(settings.signInThreads)),
          acceptor(asio::make_strand(*loops.front())),
          signals(acceptor.get_executor(), SIGINT, SIGTERM),
          retry(acceptor.get_executor()),
          drainTimeout(settings.drainTimeout),
          context{settings.limits, gateway, std::move(healthy), workers, signIns, std::move(apis), site} {
        raiseOpenFileLimit(settings.limits.maxConnections);
        net::listenOn(acceptor, settings.listen);
        // The first loop runs while it accepts; the others until the stop, with or without connections.
        for (std::size_t i = 1; i < loops.size(); ++i)
            keepRunning.push_back(asio::make_work_guard(*loops[i]));
    }

    void accept() {
        // Connections take the loops in turn.
        nextLoop = (nextLoop + 1) % loops.size();
        acceptor.async_accept(
            asio::make_strand(*loops[nextLoop]), [this](boost::system::error_code ec, tcp::socket socket) {
                if (!acceptor.is_open()) return;
                if (ec) {
                    // Typically out of file descriptors: back off briefly instead of spinning.
                    logLine("accept failed: " + ec.message());
                    retry.expires_after(std::chrono::milliseconds(100));
                    retry.async_wait([this](boost::system::error_code waitError) {
                        if (!waitError) accept();
                    });
                    return;
                }
                accept();  // first, so that nothing below can stop the accepting
                // At the limit, the connection kept alive longest without a request makes room;
                // only when every connection is busy is the new one refused.
                const bool overloaded = context.open.fetch_add(1) >= context.limits.maxConnections &&
                                        !HttpSession::closeLongestIdle(context);
                std::make_shared<HttpSession>(std::move(socket), context)->start(overloaded);
            });
    }

    void beginShutdown() {
        if (!acceptor.is_open()) return;
        logLine("shutting down after the requests in flight");
        boost::system::error_code ignored;
        acceptor.close(ignored);
        retry.cancel();
        keepRunning.clear();  // each loop now ends with its last connection
        signals.cancel(ignored);
        signals.clear(ignored);  // a second signal now ends the process the default way
        {
            const std::lock_guard lock(context.mutex);
            context.stopping = true;
        }
        for (const ApiRoute& api : context.apis) {
            if (api.stopping) api.stopping();
        }
        for (const auto& session : liveSessions()) session->shutdown();
        cutOff = std::thread([this] { closeAfterBound(); });
    }

    std::vector<std::shared_ptr<HttpSession>> liveSessions() {
        std::vector<std::shared_ptr<HttpSession>> live;
        const std::lock_guard lock(context.mutex);
        for (const auto& [key, weak] : context.sessions) {
            // Moved rather than copied, so no reference is dropped under the lock: if it were the
            // last one, ~HttpSession would lock the same mutex and deadlock.
            if (auto session = weak.lock()) live.push_back(std::move(session));
        }
        return live;
    }

    // A client that stops reading its reply would hold the stop for as long as the write deadline;
    // past the bound its connection is closed. Work on the worker pool is not cut short.
    void closeAfterBound() {
        {
            std::unique_lock lock(drainMutex);
            // Returns early when endDrain has set drained; the predicate also covers a
            // notification sent before this wait began.
            if (drainEnded.wait_for(lock, drainTimeout, [this] { return drained; })) return;
        }
        const auto late = liveSessions();
        if (late.empty()) return;
        logLine("closing " + std::to_string(late.size()) + " connection(s) still open " +
                std::to_string(drainTimeout.count()) + " s after the stop began");
        for (const auto& session : late) session->abort();
    }

    void endDrain() {
        {
            const std::lock_guard lock(drainMutex);
            drained = true;
        }
        drainEnded.notify_all();
        // There is no thread to join when no shutdown was begun.
        if (cutOff.joinable()) cutOff.join();
    }

    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
    std::size_t nextLoop = 0;  // on the acceptor's strand only
    asio::thread_pool workers;
    asio::thread_pool signIns;
    tcp::acceptor acceptor;
    asio::signal_set signals;
    asio::steady_timer retry;
    std::chrono::seconds drainTimeout;
    std::mutex drainMutex;
    std::condition_variable drainEnded;
    bool drained = false;  // guarded by drainMutex
    std::thread cutOff;
    ConnectionContext context;
};

HttpServer::HttpServer(const ServerSettings& settings, RemotingGateway& gateway, HealthCheck healthy,
                       std::vector<ApiRoute> apis, StaticSite* site)
    : impl_(std::make_unique<Impl>(settings, gateway, std::move(healthy), std::move(apis), site)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
HttpServer::~HttpServer() = default;

net::ListenAddress HttpServer::address() const { return net::boundAddress(impl_->acceptor); }

std::size_t HttpServer::openConnections() const {
    return impl_->context.open.load(std::memory_order_relaxed);
}

void HttpServer::run() {
    impl_->signals.async_wait([this](boost::system::error_code ec, int) {
        if (!ec) impl_->beginShutdown();
    });
    impl_->accept();
    std::vector<std::thread> threads;
    try {
        for (std::size_t i = 1; i < impl_->loops.size(); ++i)
            threads.emplace_back([this, i] { runContained(*impl_->loops[i]); });
    } catch (const std::system_error& error) {
        // A machine out of threads: the ones started are stopped and joined, so the service ends
        // with this message rather than aborting on a running thread's destruction.
        for (const auto& loop : impl_->loops) loop->stop();
        for (auto& thread : threads) thread.join();
        throw std::runtime_error(std::string("cannot start the I/O threads: ") + error.what());
    }
    runContained(*impl_->loops.front());
    for (auto& thread : threads) thread.join();
    impl_->workers.join();
    impl_->signIns.join();
    impl_->endDrain();
}

void HttpServer::stop() {
    // Posted to the acceptor's strand, so other threads may call this; it returns before the
    // shutdown has begun.
    asio::post(impl_->acceptor.get_executor(), [this] { impl_->beginShutdown(); });
}

}  // namespace veltrino::server
