#pragma once

#include "engine/core/Signal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace veltrino::engine {

// The platform's back key as the backend reports it.
inline constexpr int kBackKeyCode = 0x1000016;

// Who hears the back key first: open dialogs, then the current screen.
enum class BackKeyTier { Dialog = 0, Screen = 1 };

// The back key as one event. Listeners answer true to swallow it; tiers are asked in order and,
// within a tier, the newest listener first. Listening and disconnecting are safe while it is dispatched.
class BackKeyDispatcher {
public:
    using Listener = std::function<bool()>;

    Connection listen(BackKeyTier tier, Listener listener);

    // True when a listener swallowed it; otherwise the backend applies the platform's own handling.
    bool dispatch();
    // Dispatches when `keyCode` is the back key; false for any other key.
    bool onKey(int keyCode) { return keyCode == kBackKeyCode && dispatch(); }

private:
    struct Entry : detail::SlotState {
        BackKeyTier tier;
        std::uint64_t order;
        Listener listener;
    };

    std::vector<std::shared_ptr<Entry>> entries_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace veltrino::engine
