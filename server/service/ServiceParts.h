#pragma once

#include "server/service/ServiceSettings.h"

namespace veltrino::server {

class Store;
class IdentityVerifier;
class PushSender;

// What the method groups share; all references outlive the service.
struct ServiceParts {
    Store& store;
    IdentityVerifier& identity;
    PushSender& push;
    ServiceSettings settings;
};

}  // namespace veltrino::server
