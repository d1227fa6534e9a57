#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace veltrino::engine {

namespace detail {
struct SlotState {
    bool connected = true;
};
}  // namespace detail

// A listener's registration. Copies refer to the same listener; disconnecting is safe at any time,
// from inside the listener itself, twice, or after the signal is gone.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotState> slot) : slot_(std::move(slot)) {}

    void disconnect() {
        if (auto slot = slot_.lock()) slot->connected = false;
        slot_.reset();
    }
    [[nodiscard]] bool connected() const {
        auto slot = slot_.lock();
        return slot && slot->connected;
    }

private:
    std::weak_ptr<detail::SlotState> slot_;
};

// Disconnects when it goes out of scope: a member of the object whose method the listener calls.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection)
        : connection_(std::move(connection)) {}  // NOLINT: implicit on purpose
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.disconnect(); }

    void disconnect() { connection_.disconnect(); }
    [[nodiscard]] bool connected() const { return connection_.connected(); }

private:
    Connection connection_;
};

// Listeners run in the order they were connected. A listener connected during an emit first runs on
// the next one; one disconnected during an emit does not run if it had not run yet. The signal may be
// destroyed by one of its own listeners.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Connection connect(Listener listener) {
        prune();
        auto slot = std::make_shared<Slot>();
        slot->listener = std::move(listener);
        slots_->push_back(slot);
        return Connection(slot);
    }

    template <class... Passed>
    void emit(Passed&&... args) const {
        // The copy keeps every listener alive even if one of them destroys this signal.
        const auto snapshot = *slots_;
        for (const auto& slot : snapshot) {
            if (slot->connected) slot->listener(args...);
        }
    }

    void disconnectAll() {
        for (const auto& slot : *slots_) slot->connected = false;
        slots_->clear();
    }
    [[nodiscard]] bool empty() const {
        for (const auto& slot : *slots_) {
            if (slot->connected) return false;
        }
        return true;
    }

private:
    struct Slot : detail::SlotState {
        Listener listener;
    };

    void prune() {
        std::erase_if(*slots_, [](const auto& slot) { return !slot->connected; });
    }

    std::shared_ptr<std::vector<std::shared_ptr<Slot>>> slots_ =
        std::make_shared<std::vector<std::shared_ptr<Slot>>>();
};

}  // namespace veltrino::engine
