#include "app/core/AppServices.h"

namespace veltrino::app {

ServiceContext AppServices::serviceContext() const {
    ServiceContext context;
    context.http = &http;
    context.store = &store;
    context.gatewayUrl = gatewayUrl;
    context.developmentMode = developmentMode;
    return context;
}

std::unique_ptr<DatabaseHelper> AppServices::databaseHelper() const {
    return std::make_unique<DatabaseHelper>(serviceContext());
}

std::shared_ptr<TimeoutHelper> AppServices::timeoutHelper(const engine::TextureRegion& retryButton) const {
    return std::make_shared<TimeoutHelper>(timers, retryButton, dialogs);
}

}  // namespace veltrino::app
