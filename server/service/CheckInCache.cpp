#include "server/service/CheckInCache.h"

#include <algorithm>
#include <mutex>

namespace veltrino::server {

namespace {

// What an entry costs beside its reply: the map's node and the order's slot, roughly.
constexpr std::size_t kEntryBytes = 96;

}  // namespace

CheckInCache::CheckInCache(std::size_t maxBytes) : maxBytes_(maxBytes) {}

CheckInCache::Lookup CheckInCache::find(std::int64_t uid) const {
    const std::shared_lock lock(mutex_);
    Lookup lookup{std::nullopt, Ticket{uid, writes_}};
    const auto found = entries_.find(uid);
    if (found != entries_.end()) lookup.reply = found->second.reply;
    return lookup;
}

void CheckInCache::fill(const Ticket& ticket, const amf::Value& reply) {
    const std::size_t bytes = reply.asEncoded().size();
    if (bytes + kEntryBytes > maxBytes_) return;
    const std::unique_lock lock(mutex_);
    const auto found = entries_.find(ticket.uid);
    if (found != entries_.end() && found->second.reply) return;  // another read filled it meanwhile
    const std::uint64_t lastWrite = found != entries_.end() ? found->second.lastWrite : floor_;
    if (lastWrite > ticket.seen) return;
    makeRoom(bytes + kEntryBytes);  // the entry itself may be the one to go
    Entry& entry = entryFor(ticket.uid);
    entry.reply = reply;
    entry.bytes = bytes;
    held_ += bytes;
}

void CheckInCache::forget(std::int64_t uid) {
    const std::unique_lock lock(mutex_);
    ++writes_;
    // An account with no entry gets one all the same: a read of it may be under way.
    if (!entries_.contains(uid)) makeRoom(kEntryBytes);
    Entry& entry = entryFor(uid);
    held_ -= entry.bytes;
    entry.reply.reset();
    entry.bytes = 0;
    entry.lastWrite = writes_;
}

void CheckInCache::forgetAll() {
    std::unordered_map<std::int64_t, Entry> gone;
    {
        const std::unique_lock lock(mutex_);
        ++writes_;
        floor_ = writes_;
        gone.swap(entries_);
        made_.clear();
        held_ = 0;
    }
    // Freed after the lock: an I/O thread looking up a reply does not wait for it.
}

std::size_t CheckInCache::heldBytes() const {
    const std::shared_lock lock(mutex_);
    return held_;
}

void CheckInCache::makeRoom(std::size_t bytes) {
    while (held_ + bytes > maxBytes_ && !made_.empty()) {
        const auto oldest = entries_.find(made_.front());
        made_.pop_front();
        floor_ = std::max(floor_, oldest->second.lastWrite);
        held_ -= kEntryBytes + oldest->second.bytes;
        entries_.erase(oldest);
    }
}

CheckInCache::Entry& CheckInCache::entryFor(std::int64_t uid) {
    const auto [at, made] = entries_.try_emplace(uid, Entry{std::nullopt, floor_, 0});
    if (made) {
        made_.push_back(uid);
        held_ += kEntryBytes;
    }
    return at->second;
}

}  // namespace veltrino::server
