#pragma once

#include <cstdint>
#include <optional>

#include "server/push/PushSender.h"
#include "server/store/Store.h"

namespace veltrino::server {

// The notification for a game's opponent, addressed to the devices its account calls registered;
// nothing when the opponent has no account yet. Read inside the call's transaction, sent after it.
std::optional<PushMessage> pushForOpponent(StoreTransaction& tx, std::int64_t opponentUid, PushKind kind,
                                           std::int64_t gameId, bool development);

}  // namespace veltrino::server
