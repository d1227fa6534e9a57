/*
 * Dispatches calls by method name to handlers that the constructor registers in one table, all
 * working on the same shared parts. A check-in can be tried first through callAtOnce, which
 * answers from replies kept in memory until a store write drops them. When that yields nothing,
 * call runs the full handler.
 */
#include "server/service/GameService.h"

#include "server/auth/LoginThrottle.h"
#include "server/auth/PasswordWork.h"
#include "server/service/AccountMethods.h"
#include "server/service/CheckInCache.h"
#include "server/service/CheckInForgetting.h"
#include "server/service/CoinMethods.h"
#include "server/service/GameMethods.h"
#include "server/service/MethodTable.h"
#include "server/service/RandomGameMethods.h"

namespace veltrino::server {

struct GameService::Parts {
    Parts(Store& store, IdentityVerifier& identity, PushSender& push, ServiceSettings settings)
        : checkIns(settings.checkInCacheBytes == 0
                       ? nullptr
                       : std::make_unique<CheckInCache>(settings.checkInCacheBytes)),
          forgetting(checkIns ? forgetWrittenCheckIns(store, *checkIns) : CommitHooks::Subscription{}),
          passwords(settings.passwordHashesAtOnce),
          parts{store, identity, push, passwords, logins, settings, checkIns.get()} {}

    // Declared first because forgetting and parts are built from it, and destroyed after
    // forgetting, so the hook never reaches a cache already gone. Null when checkInCacheBytes is
    // 0: nothing is subscribed and checkIn reads the store every time.
    std::unique_ptr<CheckInCache> checkIns;
    CommitHooks::Subscription forgetting;  // every write of the store, committed, reaches the cache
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

// Defaulted here, where Parts is a complete type, as unique_ptr needs to delete it.
GameService::~GameService() = default;

CallResult GameService::call(const CallContext& context, std::string_view method,
                             const std::vector<amf::Value>& args) {
    return parts_->table.find(method)(context, method, args);
}

std::optional<CallResult> GameService::callAtOnce(const CallContext& context, std::string_view method,
                                                  const std::vector<amf::Value>& args) {
    // An empty result is no refusal, only a sign to use call; bad arguments or a wrong session
    // still throw a Fault from keptCheckIn when there is a cache.
    if (method != "checkIn") return std::nullopt;
    return keptCheckIn(parts_->parts, context, method, args);
}

bool GameService::signsIn(std::string_view method) {
    return method == "createOrUpdateUserAccount" || method == "createUserAccount" ||
           method == "loginWithEmailFunction" || method == "updateFacebookInfo";
}

std::vector<std::string> GameService::methodNames() const { return parts_->table.names(); }

}  // namespace veltrino::server
