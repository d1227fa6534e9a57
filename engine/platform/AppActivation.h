#pragma once

#include "engine/core/Signal.h"

namespace veltrino::engine {

// The platform's word that the app came to the foreground or left it. The frame clock follows it in
// the loop; screens listen here (refresh a list, fetch a balance). A listener is held by the
// subscriber as a ScopedConnection, or bound through a screen's lifetime token, so one that is
// gone is never called.
class AppActivation {
public:
    [[nodiscard]] Signal<>& activated() { return activated_; }
    [[nodiscard]] Signal<>& deactivated() { return deactivated_; }
    [[nodiscard]] bool isActive() const { return active_; }

    // From the platform layer. Only a change is announced: a repeated report is dropped.
    void setActive(bool active) {
        if (active == active_) return;
        active_ = active;
        (active ? activated_ : deactivated_).emit();
    }

private:
    Signal<> activated_;
    Signal<> deactivated_;
    bool active_ = true;
};

}  // namespace veltrino::engine
