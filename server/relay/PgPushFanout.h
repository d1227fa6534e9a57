#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "server/push/PushSender.h"

namespace veltrino::server {

class PgConnection;
class PushRelay;

// Carries the relay's notifications between the service processes on one PostgreSQL database, so
// that a device holding its poll on one process hears of a turn stored by another. A notification
// is handed to this process's relay at once and sent to the others with NOTIFY on a channel named
// after the schema; a thread of its own listens on a connection of its own, passes the others'
// notifications to the relay and sends this process's. The relay checks every registration id it is
// handed, so a forged notification reaches nobody. A notification made while the link is down
// reaches this process's devices only; the link is opened again by itself.
class PgPushFanout final : public PushSender {
public:
    PgPushFanout(std::string conninfo, PushRelay& relay);
    ~PgPushFanout() override;
    PgPushFanout(const PgPushFanout&) = delete;
    PgPushFanout& operator=(const PgPushFanout&) = delete;

    void notify(const PushMessage& message) override;
    // Whether notes pass between the processes now (the link is up and listening).
    [[nodiscard]] bool listening() const { return listening_.load(std::memory_order_relaxed); }

private:
    void run();
    void serve(PgConnection& connection);
    void receive(PgConnection& connection);
    void deliver(const char* payload);
    void wake();

    std::string conninfo_;
    PushRelay& relay_;
    int wakeFd_;

    std::mutex mutex_;
    std::condition_variable retry_;
    std::deque<std::string> outgoing_;  // payloads not yet sent, oldest first
    bool stopping_ = false;
    std::atomic<bool> listening_{false};
    std::thread thread_;
};

}  // namespace veltrino::server
