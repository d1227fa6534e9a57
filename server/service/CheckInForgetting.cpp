/*
 * Turns reported store changes into cache invalidations; the hook holds the cache by reference, so
 * the subscription must end before the cache does.
 */
#include "server/service/CheckInForgetting.h"

#include "server/service/CheckInCache.h"
#include "server/store/Store.h"

namespace veltrino::server {

CommitHooks::Subscription forgetWrittenCheckIns(Store& store, CheckInCache& cache) {
    return store.commitHooks().add([&cache](const StoreChanges& changes) {
        if (changes.everyAccount) return cache.forgetAll();
        for (const std::int64_t uid : changes.accounts) cache.forget(uid);
    });
}

}  // namespace veltrino::server
