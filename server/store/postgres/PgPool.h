#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/store/postgres/PgConnection.h"

namespace veltrino::server {

// How many connections the pool holds and how they are being used, for the operator's view.
struct PoolUse {
    std::size_t size = 0;  // the most it opens
    std::size_t open = 0;
    std::size_t busy = 0;
};

// Up to `size` connections, opened when first needed and opened again after the server dropped
// them (a restart), so the service recovers by itself once the database is back.
class PgPool {
public:
    // A connection lent to one unit of work; given back (or, once broken, closed) when it ends.
    class Lease {
    public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        ~Lease();
        Lease(Lease&& other) noexcept
            : pool_(std::exchange(other.pool_, nullptr)), connection_(std::move(other.connection_)) {}
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        PgConnection& operator*() const { return *connection_; }
        PgConnection* operator->() const { return connection_.get(); }
        // Closes the connection instead of giving it back (it failed in a way that may leave it unusable).
        void discard() { connection_.reset(); }

    private:
        PgPool* pool_;
        std::unique_ptr<PgConnection> connection_;
    };

    // conninfo: libpq parameters; waitLimit: how long a unit of work waits for a free connection.
    PgPool(std::string conninfo, std::size_t size, std::chrono::milliseconds waitLimit);

    // Throws PgError when no connection frees up within the wait limit or a new one cannot be opened.
    Lease acquire();
    PoolUse use() const;

private:
    void giveBack(std::unique_ptr<PgConnection> connection);

    const std::string conninfo_;
    const std::size_t size_;
    const std::chrono::milliseconds waitLimit_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    std::size_t open_ = 0;  // idle and lent
};

}  // namespace veltrino::server
