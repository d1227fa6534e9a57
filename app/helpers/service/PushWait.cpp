/*
 * Runs send at once or after a fixed wait; ids that arrive during the wait do not cut it short.
 */
#include "app/helpers/service/PushWait.h"

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"

namespace veltrino::app {

bool pushIdsStored(const ProfileStore& store) {
    return store.isSet(profile_keys::androidPushNotifyIds) || store.isSet(profile_keys::iOSPushNotifyIds);
}

engine::TimerHandle sendAfterPushWait(engine::TimerQueue& timers, const ProfileStore& store,
                                      std::function<void()> send) {
    if (pushIdsStored(store)) {
        // Has already run when the empty handle is returned.
        send();
        return {};
    }
    return timers.start(pushWaitSeconds, std::move(send));
}

}  // namespace veltrino::app
