/*
 * Builds the other player's notification from the push ids stored with that account.
 */
#include "server/service/OpponentPush.h"

namespace veltrino::server {

std::optional<PushMessage> pushForOpponent(StoreTransaction& tx, std::int64_t opponentUid, PushKind kind,
                                           std::int64_t gameId, bool development) {
    // Uid 0 marks a player 2 without an account, so there is nobody to look up or notify.
    if (opponentUid == 0) return std::nullopt;
    const auto opponent = tx.accountByUid(opponentUid);
    if (!opponent) return std::nullopt;
    PushMessage message;
    message.recipientUid = opponentUid;
    message.androidIds = opponent->androidPushIds;
    message.iosIds = opponent->iosPushIds;
    message.development = development;
    message.kind = kind;
    message.gameId = gameId;
    return message;
}

}  // namespace veltrino::server
