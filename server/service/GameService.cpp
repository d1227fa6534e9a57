#include "server/service/GameService.h"

#include "server/auth/LoginThrottle.h"
#include "server/auth/PasswordWork.h"
#include "server/service/AccountMethods.h"
#include "server/service/CheckInCache.h"
#include "server/service/CoinMethods.h"
#include "server/service/GameMethods.h"
#include "server/service/MethodTable.h"
#include "server/service/RandomGameMethods.h"
#include "server/service/WriteNotingStore.h"

namespace veltrino::server {

struct GameService::Parts {
    Parts(Store& store, IdentityVerifier& identity, PushSender& push, ServiceSettings settings)
        : checkIns(settings.checkInCacheBytes == 0
                       ? nullptr
                       : std::make_unique<CheckInCache>(settings.checkInCacheBytes)),
          noting(checkIns ? std::make_unique<WriteNotingStore>(store, *checkIns) : nullptr),
          passwords(settings.passwordHashesAtOnce),
          parts{noting ? *noting : store, identity, push, passwords, logins, settings, checkIns.get()} {}

    std::unique_ptr<CheckInCache> checkIns;
    std::unique_ptr<WriteNotingStore> noting;  // every write of the service goes through it
    PasswordWork passwords;
    LoginThrottle logins;
    ServiceParts parts;
    MethodTable table;
};

GameService::GameService(Store& store, IdentityVerifier& identity, PushSender& push, ServiceSettings settings)
    : parts_(std::make_unique<Parts>(store, identity, push, settings)) {
    addAccountMethods(parts_->table, parts_->parts);
    addCoinMethods(parts_->table, parts_->parts);
    addGameMethods(parts_->table, parts_->parts);
    addRandomGameMethods(parts_->table, parts_->parts);
}

GameService::~GameService() = default;

CallResult GameService::call(const CallContext& context, std::string_view method,
                             const std::vector<amf::Value>& args) {
    return parts_->table.find(method)(context, method, args);
}

std::optional<CallResult> GameService::callAtOnce(const CallContext& context, std::string_view method,
                                                  const std::vector<amf::Value>& args) {
    if (method != "checkIn") return std::nullopt;
    return keptCheckIn(parts_->parts, context, method, args);
}

bool GameService::signsIn(std::string_view method) {
    return method == "createOrUpdateUserAccount" || method == "createUserAccount" ||
           method == "loginWithEmailFunction" || method == "updateFacebookInfo";
}

std::vector<std::string> GameService::methodNames() const { return parts_->table.names(); }

}  // namespace veltrino::server
