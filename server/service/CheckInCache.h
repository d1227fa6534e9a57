#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <shared_mutex>
#include <unordered_map>

#include "protocol/amf/Value.h"

namespace veltrino::server {

// Check-in replies by account, encoded, so that a device checking in again reads no rows while
// nothing it would see has changed. Every write that changes what an account's check-in shows
// (its account row, any game it plays) makes the cache forget that account once the write has
// committed. A reply read from the store is kept only if no such write ended after its read
// began: the caller takes a ticket before it reads and hands it back with the reply, so a read
// racing a commit never stores the rows the commit replaced. Only valid while this process is
// the database's only writer. Thread-safe.
class CheckInCache {
public:
    // What a read that begins after find() may fill in.
    struct Ticket {
        std::int64_t uid = 0;
        std::uint64_t seen = 0;  // writes forgotten before the ticket was taken
    };
    struct Lookup {
        std::optional<amf::Value> reply;
        Ticket ticket;
    };

    // The replies and the bookkeeping of accounts written to stay under maxBytes together; the
    // oldest kept go first.
    explicit CheckInCache(std::size_t maxBytes);

    Lookup find(std::int64_t uid) const;
    // Keeps reply (an encoded value) unless the account was written to since the ticket was taken.
    void fill(const Ticket& ticket, const amf::Value& reply);
    // After a write that changed what the account's check-in shows has committed.
    void forget(std::int64_t uid);
    // After a write whose accounts are not known one by one.
    void forgetAll();

    // Memory held by the replies and the bookkeeping.
    [[nodiscard]] std::size_t heldBytes() const;

private:
    struct Entry {
        std::optional<amf::Value> reply;
        std::uint64_t lastWrite = 0;  // the write that last touched the account (or a bound on it)
        std::size_t bytes = 0;
    };

    // Makes room for bytes more (under the lock); may drop any entry.
    void makeRoom(std::size_t bytes);
    Entry& entryFor(std::int64_t uid);

    const std::size_t maxBytes_;
    mutable std::shared_mutex mutex_;  // guards everything below
    std::unordered_map<std::int64_t, Entry> entries_;
    std::deque<std::int64_t> made_;  // accounts in the order their entries were made
    std::uint64_t writes_ = 0;       // writes forgotten so far
    // Every account without an entry was last written at or before this one (entries dropped to
    // make room, or all forgotten at once).
    std::uint64_t floor_ = 0;
    std::size_t held_ = 0;
};

}  // namespace veltrino::server
