#include "server/service/RandomGameMethods.h"

#include <algorithm>

#include "server/service/Access.h"
#include "server/service/Arguments.h"
#include "server/service/ChangeOnce.h"
#include "server/service/RequestKey.h"
#include "server/service/TurnRules.h"

namespace veltrino::server {

namespace {

// A random game's players are known by pseudonyms; "RandomOpponent" alone is the empty seat.
constexpr std::string_view kPseudonym = "RandomOpponent";

std::string pseudonymOf(std::int64_t uid) { return std::string(kPseudonym) + std::to_string(uid); }

void emptySeat(GamePlayer& seat) {
    seat = GamePlayer{};
    seat.username = kPseudonym;
    seat.stageAdvanceSeen = 0;
}

// Handed out and not yet played by the player who took it: the only state it can be given back from.
bool waitsForJoinersFirstTurn(const Game& game, std::int64_t joiner) {
    return game.randomGame && game.p2.uid == joiner && game.lastTurnById == game.p1.uid &&
           game.winnerId.value_or(0) == 0;
}

amf::Value gotGame(const Game& game) {
    return amf::Array{"gotGame", game.p1.uid, game.id, amf::Value::encoded(game.beatsData)};
}

CallResult createNewOpenRandomGame(ServiceParts& parts, const CallContext& context, std::string_view method,
                                   const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 5);
    Game game;
    game.p1.uid = args.number(0, "p1uid");
    args.text(1, "p1username", limits::kUsername);
    game.gameStage = args.number(2, "gameStage");
    game.currentMaxBeats = args.number(3, "currentMaxBeats");
    Sequence sequence = args.sequence(4, "beatsData", game.gameStage);
    game.beatsData = std::move(sequence.bytes);
    requireSelf(context.sessionUid, game.p1.uid);
    checkNewRandomGame(game.gameStage, game.currentMaxBeats, sequence.value);

    // The creator's pseudonym is made here rather than taken from the request, so the joiner's
    // client always recognises the game as a random one.
    game.p1.username = pseudonymOf(game.p1.uid);
    game.p1.stageAdvanceSeen = game.gameStage;
    emptySeat(game.p2);
    game.lastTurnById = game.p1.uid;
    game.randomGame = true;
    return changeOnce(parts, requestKey(method, game.p1.uid, values), [&](StoreTransaction& tx) {
        const auto games = tx.gamesOfPlayer(game.p1.uid);
        const auto waiting = std::count_if(games.begin(), games.end(), [&](const Game& each) {
            return each.randomGame && each.p1.uid == game.p1.uid && each.p2.uid == 0;
        });
        if (static_cast<std::size_t>(waiting) >= limits::kOpenRandomGames) {
            throw Fault(faultcode::kOverLimit,
                        "already " + std::to_string(waiting) + " open random games wait for an opponent");
        }
        game.id = tx.insertGame(game);
        tx.enqueueOpenGame(game.id, game.p1.uid);
        return Change{true, std::nullopt};
    });
}

CallResult checkOpenRandomGamesIfNoneCreate(ServiceParts& parts, const CallContext& context,
                                            std::string_view method, const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 1);
    const auto caller = args.number(0, "id");
    requireSelf(context.sessionUid, caller);

    amf::Value reply;
    parts.store.transact([&](StoreTransaction& tx) {
        // A resent search finds the game the first attempt handed over, instead of taking a second.
        for (const Game& game : tx.gamesOfPlayer(caller)) {
            if (waitsForJoinersFirstTurn(game, caller)) {
                reply = gotGame(game);
                return;
            }
        }
        // Taking the game out of the queue and seating the caller happen in one transaction, so
        // of many simultaneous searches exactly one gets each open game.
        const auto open = tx.oldestOpenGameNotBy(caller);
        if (!open || !tx.removeOpenGame(*open)) {
            reply = amf::Array{"noGamesMakeOne"};
            return;
        }
        auto game = tx.gameById(*open);
        game->p2 = GamePlayer{};
        game->p2.uid = caller;
        game->p2.username = pseudonymOf(caller);
        game->p2.stageAdvanceSeen = 0;
        tx.updateGame(*game);
        reply = gotGame(*game);
    });
    return CallResult{std::move(reply), std::nullopt};
}

CallResult cancelRandomGame(ServiceParts& parts, const CallContext& context, std::string_view method,
                            const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 1);
    const auto id = args.number(0, "gameId");
    const auto caller = requireSession(context.sessionUid);

    parts.store.transact([&](StoreTransaction& tx) {
        auto game = tx.gameById(id);
        if (!game || !game->randomGame)
            throw Fault(faultcode::kNotFound, "no random game " + std::to_string(id));
        // Already back in the queue: a resent cancel has nothing left to do.
        if (tx.isOpenGame(id)) return;
        if (!waitsForJoinersFirstTurn(*game, caller)) {
            throw Fault(faultcode::kNotAllowed, "game " + std::to_string(id) + " is not yours to give back");
        }
        emptySeat(game->p2);
        tx.updateGame(*game);
        tx.enqueueOpenGame(id, game->p1.uid);
    });
    return CallResult{true, std::nullopt};
}

}  // namespace

void addRandomGameMethods(MethodTable& table, ServiceParts& parts) {
    table.add("createNewOpenRandomGame", withParts(parts, createNewOpenRandomGame));
    table.add("checkOpenRandomGamesIfNoneCreate", withParts(parts, checkOpenRandomGamesIfNoneCreate));
    table.add("cancelRandomGame", withParts(parts, cancelRandomGame));
}

}  // namespace veltrino::server
