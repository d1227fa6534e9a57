/*
 * Keeps the back key listeners and asks them in turn until one swallows the key. Disconnected
 * entries are skipped by dispatch and removed at the next listen.
 */
#include "engine/input/BackKey.h"

#include <algorithm>

namespace veltrino::engine {

Connection BackKeyDispatcher::listen(BackKeyTier tier, Listener listener) {
    std::erase_if(entries_, [](const auto& entry) { return !entry->connected; });
    auto entry = std::make_shared<Entry>();
    entry->tier = tier;
    entry->order = nextOrder_++;
    entry->listener = std::move(listener);
    entries_.push_back(entry);
    return Connection(entry);
}

bool BackKeyDispatcher::dispatch() {
    // Copying the shared pointers lets listeners call listen meanwhile; additions wait for the
    // next press.
    auto order = entries_;
    // Screen 0, Dialog 1 and Dialog 2, numbered by `order`, are asked as 2, 1, 0.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a->tier != b->tier ? a->tier < b->tier : a->order > b->order;
    });
    for (const auto& entry : order) {
        if (entry->connected && entry->listener()) return true;
    }
    return false;
}

}  // namespace veltrino::engine
