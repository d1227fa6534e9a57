/*
 * Exercises signals whose listeners are called in the order they were connected, including
 * listeners that disconnect, connect or destroy the signal while it is emitting. Connection
 * handles report whether they are still attached and may outlive their signal.
 */
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

TEST(Signal, ListenersRunInOrderWithTheArguments) {
    Signal<int, const std::string&> signal;
    std::vector<std::string> calls;
    signal.connect([&](int n, const std::string& s) { calls.emplace_back("a" + std::to_string(n) + s); });
    signal.connect([&](int n, const std::string& s) { calls.emplace_back("b" + std::to_string(n) + s); });
    signal.emit(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST(Signal, ChangesDuringDispatch) {
    Signal<> signal;
    std::vector<std::string> calls;
    // Declared ahead of the listeners, which capture them by reference and use them only once emit
    // runs.
    Connection self, later, added;
    self = signal.connect([&] {
        calls.emplace_back("self");
        self.disconnect();
    });
    signal.connect([&] {
        calls.emplace_back("remover");
        later.disconnect();
        added = signal.connect([&] { calls.emplace_back("added"); });
    });
    later = signal.connect([&] { calls.emplace_back("later"); });

    signal.emit();
    // A listener removed before its turn is skipped, and one added during the round waits for the
    // next.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover"}));
    calls.clear();
    // Removed so that the second round shows only the remover, which connects yet another listener
    // that again stays silent.
    added.disconnect();
    signal.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"remover"}));
    EXPECT_FALSE(self.connected());
    EXPECT_FALSE(later.connected());
}

TEST(Signal, ListenerMayDestroyTheSignal) {
    auto signal = std::make_unique<Signal<>>();
    int after = 0;
    signal->connect([&] { signal.reset(); });
    signal->connect([&] { ++after; });
    signal->emit();
    EXPECT_EQ(signal, nullptr);
    // The second listener still runs, so the dispatch must keep its listeners alive after the
    // signal is gone.
    EXPECT_EQ(after, 1);
}

TEST(Signal, ScopedConnectionDisconnectsAndOutlivesTheSignal) {
    int calls = 0;
    ScopedConnection kept;
    {
        Signal<> signal;
        {
            ScopedConnection scoped = signal.connect([&] { ++calls; });
            signal.emit();
        }
        // The scoped listener is already detached, so this emit adds nothing and the count stays
        // 1.
        signal.emit();
        kept = signal.connect([&] { ++calls; });
        EXPECT_FALSE(signal.empty());
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(kept.connected());
    // With the signal destroyed, disconnecting must do nothing.
    kept.disconnect();
}

}  // namespace
}  // namespace veltrino::engine
