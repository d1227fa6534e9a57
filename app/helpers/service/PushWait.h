#pragma once

#include <functional>

#include "engine/time/TimerQueue.h"

namespace veltrino::app {

class ProfileStore;

// An account call carries the device's push ids. When none is stored yet, a registration started
// at launch may still be finishing: the call waits this long for it, then goes with what is stored.
inline constexpr double pushWaitSeconds = 5.0;

[[nodiscard]] bool pushIdsStored(const ProfileStore& store);

// Sends at once when push ids are stored; else starts the wait and returns its timer.
engine::TimerHandle sendAfterPushWait(engine::TimerQueue& timers, const ProfileStore& store,
                                      std::function<void()> send);

}  // namespace veltrino::app
