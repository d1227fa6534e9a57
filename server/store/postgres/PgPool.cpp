/*
 * Lends connections under one mutex and counts them in open_, which covers idle, lent and still
 * opening ones. acquire() reuses an idle connection or opens another below the limit; the lease's
 * destructor returns it through giveBack(), which wakes one waiter.
 */
#include "server/store/postgres/PgPool.h"

namespace veltrino::server {

PgPool::Lease::~Lease() {
    if (pool_ == nullptr) return;
    // A null connection tells giveBack() to free the slot instead of filling idle_.
    if (connection_ != nullptr && !connection_->usable()) connection_.reset();
    pool_->giveBack(std::move(connection_));
}

PgPool::PgPool(std::string conninfo, std::size_t size, std::chrono::milliseconds waitLimit)
    : conninfo_(std::move(conninfo)), size_(size == 0 ? 1 : size), waitLimit_(waitLimit) {}

PgPool::Lease PgPool::acquire() {
    std::unique_lock lock(mutex_);
    const bool free = freed_.wait_for(lock, waitLimit_, [this] { return !idle_.empty() || open_ < size_; });
    if (!free) {
        throw PgError("all " + std::to_string(size_) + " database connections stayed busy for " +
                          std::to_string(waitLimit_.count()) + " ms",
                      "");
    }
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    // The slot is taken before unlocking, so others cannot exceed size_ during the slow connect; a
    // failure returns it.
    ++open_;
    lock.unlock();
    try {
        return Lease(*this, std::make_unique<PgConnection>(conninfo_));
    } catch (...) {
        giveBack(nullptr);
        throw;
    }
}

void PgPool::giveBack(std::unique_ptr<PgConnection> connection) {
    {
        const std::lock_guard lock(mutex_);
        if (connection) {
            idle_.push_back(std::move(connection));
        } else {
            --open_;
        }
    }
    freed_.notify_one();
}

PoolUse PgPool::use() const {
    const std::lock_guard lock(mutex_);
    return PoolUse{size_, open_, open_ - idle_.size()};
}

}  // namespace veltrino::server
