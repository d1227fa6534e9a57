/*
 * Makes a new database client or time-out helper on each call from what GameServiceAccess holds,
 * so no two waits share one.
 */
#include "app/core/AppServices.h"

#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/service/TimeoutHelper.h"

namespace veltrino::app {

std::unique_ptr<DatabaseHelper> GameServiceAccess::databaseHelper() const {
    return std::make_unique<DatabaseHelper>(link);
}

std::shared_ptr<TimeoutHelper> GameServiceAccess::timeoutHelper(
    const engine::TextureRegion& retryButton) const {
    return std::make_shared<TimeoutHelper>(timers, retryButton, dialogs);
}

}  // namespace veltrino::app
