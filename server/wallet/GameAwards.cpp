/*
 * Decides from the stored game whether a player earned a coin for a stage, a prize or a shared
 * score. gameEventKind turns the wire name into a kind, and gameAward reads the game in one read
 * transaction, then judges that copy. Nothing is credited here: the Award goes back to the caller,
 * and its event name is the same each time the same thing is asked for, which lets the wallet
 * credit it once.
 */
#include "server/wallet/GameAwards.h"

#include <string>

#include "protocol/gateway/WireNames.h"
#include "server/service/TurnRules.h"
#include "server/store/Store.h"
#include "server/wallet/Wallet.h"

namespace veltrino::server {

namespace {

constexpr std::int64_t kStageCoins = 1;
constexpr std::int64_t kPrizeCoins = 1;
constexpr std::int64_t kShareCoins = 1;

// Being noreturn lets gameAward use the game after its checks and end without a return value.
[[noreturn]] void notEarned(const std::string& why) {
    throw WalletRefusal(WalletRefusal::Kind::NotEarned, why);
}

// A missing winner and a winner of 0 both mean that the game still runs.
bool over(const Game& game) { return game.winnerId.value_or(0) != 0; }

// Reached in the stored game, or reached by the replay this account is playing now: the coin is
// shown on the announcement, before the turn that opens the stage is sent.
bool reachedStage(const Game& game, std::int64_t uid, std::int64_t stage) {
    if (game.gameStage >= stage) return true;
    // Only the player who did not make the last turn can be ahead of the stored stage, and only by
    // what the replay yields. If the game is at stage 2 and the replay leads to 3, that player may
    // claim 3 but not 4.
    return !over(game) && game.lastTurnById != uid && stageAfterReplay(game) == stage;
}

}  // namespace

std::optional<GameEvent::Kind> gameEventKind(std::string_view name) {
    if (name == wire::kAwardStage) return GameEvent::Kind::Stage;
    if (name == wire::kAwardPrize) return GameEvent::Kind::Prize;
    if (name == wire::kAwardShare) return GameEvent::Kind::Share;
    return std::nullopt;
}

Award gameAward(Store& store, std::int64_t uid, const GameEvent& event) {
    const auto game =
        inReadTransaction(store, [&](StoreTransaction& tx) { return tx.gameById(event.gameId); });
    const std::string id = std::to_string(event.gameId);
    // uid 0 is refused by itself, since it would otherwise match a seat whose uid is 0.
    if (!game || uid == 0 || (game->p1.uid != uid && game->p2.uid != uid))
        notEarned("this account plays no game " + id);
    // The account is part of the event, so both players can earn the same coin, each once:
    // "game-17:account-3:stage-4".
    const std::string prefix = "game-" + id + ":account-" + std::to_string(uid) + ":";
    switch (event.kind) {
        case GameEvent::Kind::Stage: {
            // The range is checked first, because reachedStage would accept stage 1 or lower for a
            // game already at stage 1.
            if (event.stage < 2 || event.stage > kLastStage) {
                throw WalletRefusal(WalletRefusal::Kind::BadRequest,
                                    "a stage coin is for a stage from 2 to " + std::to_string(kLastStage));
            }
            const std::string stage = std::to_string(event.stage);
            if (!reachedStage(*game, uid, event.stage))
                notEarned("stage " + stage + " of game " + id + " is not reached");
            return Award{uid, kStageCoins, prefix + "stage-" + stage, "award stage " + stage};
        }
        case GameEvent::Kind::Prize:
            // uid is not 0 here, so a game without a winner cannot match.
            if (game->winnerId.value_or(0) != uid || !game->claimedPrize)
                notEarned("this account has claimed no prize of game " + id);
            return Award{uid, kPrizeCoins, prefix + "prize", "award prize"};
        case GameEvent::Kind::Share:
            // Winner and loser may both claim this one.
            if (!over(*game)) notEarned("game " + id + " has no score to share before it ends");
            return Award{uid, kShareCoins, prefix + "share", "award share"};
    }
    // Reached only by a kind outside the enum's values.
    notEarned("no such award");
}

}  // namespace veltrino::server
