/*
 * Keeps hooks by number behind a reader-writer lock that adding and removing hold alone and
 * telling shares, so a hook must not add or end a subscription while being told.
 */
#include "server/store/CommitHooks.h"

#include <mutex>
#include <utility>

namespace veltrino::server {

CommitHooks::Subscription::~Subscription() {
    if (hooks_ != nullptr) hooks_->remove(id_);
}

// The source keeps its id, but its null hooks_ stops its destructor from removing the hook.
CommitHooks::Subscription::Subscription(Subscription&& other) noexcept
    : hooks_(std::exchange(other.hooks_, nullptr)), id_(other.id_) {}

CommitHooks::Subscription& CommitHooks::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        if (hooks_ != nullptr) hooks_->remove(id_);
        hooks_ = std::exchange(other.hooks_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

CommitHooks::Subscription CommitHooks::add(Hook hook) {
    const std::unique_lock lock(mutex_);
    const std::uint64_t id = ++next_;
    hooks_.emplace(id, std::move(hook));
    return {*this, id};
}

bool CommitHooks::any() const {
    const std::shared_lock lock(mutex_);
    return !hooks_.empty();
}

void CommitHooks::tell(const StoreChanges& changes) const {
    if (changes.empty()) return;
    // Held through the calls, so once remove returns that hook no longer runs.
    const std::shared_lock lock(mutex_);
    for (const auto& [id, hook] : hooks_) hook(changes);
}

void CommitHooks::remove(std::uint64_t id) {
    const std::unique_lock lock(mutex_);
    hooks_.erase(id);
}

}  // namespace veltrino::server
