#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <shared_mutex>
#include <vector>

#include "server/store/Game.h"

namespace veltrino::server {

// The accounts whose view a unit of work's writes change: an account written, the players of a
// game written (before and after, as a write may take a player out of it), or every account when
// the write does not say which.
struct StoreChanges {
    std::vector<std::int64_t> accounts;
    bool everyAccount = false;

    [[nodiscard]] bool empty() const { return accounts.empty() && !everyAccount; }
    void noteAccount(std::int64_t uid) {
        if (uid != 0) accounts.push_back(uid);
    }
    void notePlayers(const Game& game) {
        noteAccount(game.p1.uid);
        noteAccount(game.p2.uid);
    }
};

// Who hears of a store's writes (a cache of what accounts see). Each hook is told what a unit of
// work changed once its commit is durable, or once it failed, as its outcome may then be unknown;
// never before, so a read that began before the commit cannot keep what the commit replaced.
// Hooks run on the committing thread and must not throw. Thread-safe.
class CommitHooks {
public:
    using Hook = std::function<void(const StoreChanges&)>;

    // Holds a hook in place; it is taken out when this ends.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(CommitHooks& hooks, std::uint64_t id) : hooks_(&hooks), id_(id) {}
        ~Subscription();
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

    private:
        CommitHooks* hooks_ = nullptr;
        std::uint64_t id_ = 0;
    };

    [[nodiscard]] Subscription add(Hook hook);
    // Whether any hook listens, so that a store notes nothing when nobody asks.
    [[nodiscard]] bool any() const;
    void tell(const StoreChanges& changes) const;

private:
    void remove(std::uint64_t id);

    mutable std::shared_mutex mutex_;
    std::map<std::uint64_t, Hook> hooks_;
    std::uint64_t next_ = 0;
};

}  // namespace veltrino::server
