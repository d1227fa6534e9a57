#pragma once

#include "server/store/CommitHooks.h"

namespace veltrino::server {

class CheckInCache;
class Store;

// Makes the cache forget the accounts whose check-in a write of the store changes, once the write
// has committed (or failed, as its outcome may then be unknown), for as long as the subscription
// lasts.
[[nodiscard]] CommitHooks::Subscription forgetWrittenCheckIns(Store& store, CheckInCache& cache);

}  // namespace veltrino::server
