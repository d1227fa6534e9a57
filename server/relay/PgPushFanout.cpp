/*
 * Carries push notes between service processes over PostgreSQL's LISTEN and NOTIFY. notify gives a
 * message to the local relay and queues payloads for the others; one thread owns the database
 * connection, sends the queue and gives what arrives to the relay. The mutex guards the queue and
 * the stopping flag, and the eventfd wakes the thread out of its poll. When a send fails, the
 * unsent payloads go back to the queue and the thread connects anew.
 */
#include "server/relay/PgPushFanout.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "server/logging/Log.h"
#include "server/push/FanoutPayload.h"
#include "server/push/PushRelay.h"
#include "server/store/postgres/PgConnection.h"

namespace veltrino::server {
namespace {

// While the database is away, at most this many payloads wait; the oldest go first.
constexpr std::size_t kMaxOutgoing = 10000;
constexpr auto kRetryAfter = std::chrono::seconds(1);

// One channel per schema: two deployments in one database never hear each other.
constexpr const char* kChannelQuery = "SELECT 'veltrino_push_' || md5(coalesce(current_schema(), ''))";

std::string channelOf(PgConnection& connection) {
    PGresult* result = PQexec(connection.handle(), kChannelQuery);
    std::string channel =
        PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1 ? PQgetvalue(result, 0, 0) : "";
    connection.check(result, "cannot name the push channel");
    return channel;
}

void send(PgConnection& connection, const std::string& channel, const std::string& payload) {
    const std::array<const char*, 2> values{channel.c_str(), payload.c_str()};
    connection.check(PQexecParams(connection.handle(), "SELECT pg_notify($1, $2)", 2, nullptr, values.data(),
                                  nullptr, nullptr, 0),
                     "cannot pass a push note on");
}

}  // namespace

PgPushFanout::PgPushFanout(std::string conninfo, PushRelay& relay)
    : conninfo_(std::move(conninfo)), relay_(relay), wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (wakeFd_ < 0) throw std::runtime_error("cannot make the push fan-out's wake-up descriptor");
    thread_ = std::thread([this] { run(); });
}

PgPushFanout::~PgPushFanout() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The thread may be waiting between tries or inside poll, and each wait needs its own signal.
    // The descriptor is closed only after the join, as the thread still reads it.
    retry_.notify_all();
    wake();
    thread_.join();
    ::close(wakeFd_);
}

void PgPushFanout::notify(const PushMessage& message) {
    relay_.notify(message);
    FanoutNote note{relay_.stream(), message.kind, {}};
    for (const std::string& id : message.androidIds) {
        if (relay_.isRegistration(id)) note.deviceIds.push_back(id);
    }
    auto payloads = fanoutPayloads(note);
    if (payloads.empty()) return;
    {
        const std::lock_guard lock(mutex_);
        for (auto& payload : payloads) outgoing_.push_back(std::move(payload));
        while (outgoing_.size() > kMaxOutgoing) outgoing_.pop_front();
    }
    wake();
}

void PgPushFanout::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

void PgPushFanout::deliver(const char* payload) {
    const auto note = readFanoutPayload(payload);
    // PostgreSQL also delivers a notification to the session that sent it if that session listens;
    // the local relay has had those notes already.
    if (!note || note->origin == relay_.stream()) return;
    PushMessage message;
    message.kind = note->kind;
    message.androidIds = note->deviceIds;
    // Goes to the relay directly, since this class's own notify would send the note out again.
    relay_.notify(message);
}

void PgPushFanout::run() {
    bool reported = false;  // one log line per outage, not one per try
    while (true) {
        try {
            PgConnection connection(conninfo_);
            if (reported) logLine("push fan-out: listening again");
            reported = false;
            serve(connection);
            return;
        } catch (const StoreError& e) {
            listening_ = false;
            if (!reported) logLine(std::string("push fan-out: ") + e.what() + "; trying again every second");
            reported = true;
        }
        std::unique_lock lock(mutex_);
        // The connection is gone by now, as it lives inside the try block. A stop ends this wait
        // at once.
        if (retry_.wait_for(lock, kRetryAfter, [this] { return stopping_; })) return;
    }
}

void PgPushFanout::serve(PgConnection& connection) {
    const std::string channel = channelOf(connection);
    // Lower-case letters, digits and underscores need no quotes, so LISTEN names the same channel
    // as the text given to pg_notify.
    connection.exec("LISTEN " + channel);
    listening_ = true;
    while (true) {
        std::deque<std::string> batch;
        bool stop = false;
        {
            const std::lock_guard lock(mutex_);
            // Taken under one lock with the flag, so payloads queued before the stop are in this
            // batch and are sent before the loop returns.
            batch.swap(outgoing_);
            stop = stopping_;
        }
        for (std::size_t sent = 0; sent < batch.size(); ++sent) {
            try {
                send(connection, channel, batch[sent]);
            } catch (const StoreError&) {
                // Sent again on the next connection, before anything newer.
                const std::lock_guard lock(mutex_);
                // If b fails in a batch of a, b, c while d was being queued, the queue becomes b,
                // c, d.
                outgoing_.insert(outgoing_.begin(), batch.begin() + static_cast<std::ptrdiff_t>(sent),
                                 batch.end());
                throw;
            }
        }
        if (stop) return;
        receive(connection);  // what came in while sending waits in libpq, not on the socket
        std::array<pollfd, 2> waits{{{PQsocket(connection.handle()), POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
        if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR)
            throw StoreError("push fan-out: poll failed");
        std::uint64_t count = 0;
        // Sets the counter back to zero, or poll would return at once each time. The descriptor
        // does not block, so the read just fails when only the socket was ready. Payloads are
        // queued before the wake, so the next round finds them.
        [[maybe_unused]] const auto read = ::read(wakeFd_, &count, sizeof count);
        if (PQconsumeInput(connection.handle()) == 0 || !connection.usable())
            throw StoreError("the link to the database broke");
        receive(connection);
    }
}

void PgPushFanout::receive(PgConnection& connection) {
    while (PGnotify* note = PQnotifies(connection.handle())) {
        // libpq leaves the freeing to the caller. The owner does it even if deliver throws, and
        // not before deliver ends, as extra points into the notification.
        const std::unique_ptr<PGnotify, decltype(&PQfreemem)> owned(note, &PQfreemem);
        deliver(note->extra);
    }
}

}  // namespace veltrino::server
