#pragma once

#include "server/service/ServiceSettings.h"

namespace veltrino::server {

class Store;
class IdentityVerifier;
class PushSender;
class CheckInCache;
class PasswordWork;
class LoginThrottle;

// What the method groups share; all references outlive the service.
struct ServiceParts {
    Store& store;
    IdentityVerifier& identity;
    PushSender& push;
    PasswordWork& passwords;
    LoginThrottle& logins;
    ServiceSettings settings;
    CheckInCache* checkIns = nullptr;  // none when replies are not kept
};

}  // namespace veltrino::server
