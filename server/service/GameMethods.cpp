#include "server/service/GameMethods.h"

#include <algorithm>

#include "server/service/Access.h"
#include "server/service/Arguments.h"
#include "server/service/ChangeOnce.h"
#include "server/service/CheckInCache.h"
#include "server/service/OpponentPush.h"
#include "server/service/Records.h"
#include "server/service/RequestKey.h"
#include "server/service/TurnRules.h"
#include "server/store/TextKey.h"

namespace veltrino::server {

namespace {

// Hands back a copy: changes to it reach the store only through updateGame.
Game loadGame(StoreTransaction& tx, std::int64_t id) {
    auto game = tx.gameById(id);
    if (!game) throw Fault(faultcode::kNotFound, "no game " + std::to_string(id));
    return *game;
}

// Expects uid to be one of the two players, since any uid other than player 1's yields player 1.
// Callers run requirePlayerOf first. The result is 0 while player 2 has no account.
std::int64_t otherPlayer(const Game& game, std::int64_t uid) {
    return game.p1.uid == uid ? game.p2.uid : game.p1.uid;
}

// An unset winnerId and a stored 0 both count as still running.
void requireRunning(const Game& game) {
    if (game.winnerId.value_or(0) != 0)
        throw Fault(faultcode::kConflict, "game " + std::to_string(game.id) + " is over");
}

// A game another account opened against this one, which it has not played yet.
bool untouchedInvitation(const Game& game, std::int64_t uid) {
    return game.p2.uid == uid && game.gameStage == 1 && game.currentMaxBeats == 1;
}

// The games one check-in lists, in the order stored: the newest, those the account plays in before
// invitations it has not taken up, so that no number of others' games crowds out its own or
// makes the reply unbounded.
void keepListed(std::vector<Game>& games, std::int64_t uid) {
    if (games.size() <= limits::kListedGames) return;
    std::stable_sort(games.begin(), games.end(), [uid](const Game& a, const Game& b) {
        const bool laterA = untouchedInvitation(a, uid);
        const bool laterB = untouchedInvitation(b, uid);
        if (laterA != laterB) return laterB;
        return a.id > b.id;
    });
    games.erase(games.begin() + static_cast<std::ptrdiff_t>(limits::kListedGames), games.end());
    std::sort(games.begin(), games.end(), [](const Game& a, const Game& b) { return a.id < b.id; });
}

// The account checking in, which must be the session's.
std::int64_t checkInAccount(const CallContext& context, std::string_view method,
                            const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 1, 2);
    const auto uid = args.number(0, "uid");
    if (args.size() > 1) args.text(1, "fbid");
    requireSelf(context.sessionUid, uid);
    return uid;
}

CallResult checkIn(ServiceParts& parts, const CallContext& context, std::string_view method,
                   const std::vector<amf::Value>& values) {
    const auto uid = checkInAccount(context, method, values);

    // The ticket is taken before the read begins, so a write committed during it keeps its rows out.
    std::optional<CheckInCache::Ticket> ticket;
    if (parts.checkIns) {
        auto cached = parts.checkIns->find(uid);
        if (cached.reply) return CallResult{std::move(*cached.reply), std::nullopt};
        ticket = cached.ticket;
    }
    std::vector<Game> games;
    Account account;
    bool pending = false;
    const auto look = [&](StoreTransaction& tx) {
        auto found = tx.accountByUid(uid);
        if (!found) throw Fault(faultcode::kNotFound, "no account " + std::to_string(uid));
        account = std::move(*found);
        // The Facebook id and username come from the account, where they were proven, never from
        // the request.
        pending = tx.hasPendingGames(account.fbid, account.username);
        if (!pending) games = tx.gamesOfPlayer(uid);
    };
    // Mostly a read beside the others; only games made for this player before it had an account
    // need the writer, to be attached to it.
    parts.store.read(look);
    if (pending) {
        parts.store.transact([&](StoreTransaction& tx) {
            look(tx);
            tx.attachPendingGames(uid, account.fbid, account.username);
            games = tx.gamesOfPlayer(uid);
        });
    }
    keepListed(games, uid);
    amf::Array records;
    records.dense.reserve(games.size());
    for (Game& game : games) records.dense.push_back(gameRecord(std::move(game)));
    amf::Value reply = amf::Array{records, amf::Array{accountRow(account)},
                                  parts.settings.latestAndroidVersion, parts.settings.latestIosVersion};
    if (ticket) {
        reply = amf::Value::encodedOf(reply);
        parts.checkIns->fill(*ticket, reply);
    }
    return CallResult{std::move(reply), std::nullopt};
}

GamePlayer playerFromArguments(const Arguments& args, std::size_t first) {
    GamePlayer player;
    player.uid = args.number(first, "uid");
    player.username = args.text(first + 1, "username", limits::kUsername);
    player.fbid = args.text(first + 2, "fbid", limits::kFacebookId);
    player.name = args.text(first + 3, "fbname", limits::kName);
    player.firstname = args.text(first + 4, "fbfirstname", limits::kFirstName);
    player.icon = args.text(first + 5, "icon", limits::kIcon);
    player.lives = args.number(first + 6, "lives");
    return player;
}

// Player 2 is named by Facebook id or username (its uid is usually 0); an unknown one keeps the
// game waiting until that player checks in.
std::optional<Account> findOpponent(StoreTransaction& tx, const GamePlayer& named) {
    // The first match wins, in the order Facebook id, username, uid. A uid of 0 means none was
    // given and is not looked up.
    if (auto found = tx.accountByFacebookId(named.fbid)) return found;
    if (auto found = tx.accountByUsername(named.username)) return found;
    if (named.uid != 0) return tx.accountByUid(named.uid);
    return std::nullopt;
}

// The account's identity; the profile texts sent stay unless empty (the creator's own may be newer
// on its device than in its account).
void takeAccountIdentity(GamePlayer& player, const Account& account) {
    player.uid = account.uid;
    player.username = account.username;
    player.fbid = account.fbid;
    if (player.name.empty()) player.name = account.name;
    if (player.firstname.empty()) player.firstname = account.firstname;
    if (player.icon.empty()) player.icon = account.icon;
}

// Whether a running game of the creator's is one against the opponent named: that account, or
// the same Facebook id or username while nobody with it has an account.
bool openAgainst(const Game& game, std::int64_t creator, const std::optional<Account>& opponent,
                 const GamePlayer& named) {
    if (game.winnerId.value_or(0) != 0 || game.randomGame) return false;
    const bool creatorIsP1 = game.p1.uid == creator;
    const GamePlayer& other = creatorIsP1 ? game.p2 : game.p1;
    if (opponent) return other.uid == opponent->uid;
    if (!creatorIsP1 || other.uid != 0) return false;
    return (!named.fbid.empty() && other.fbid == named.fbid) ||
           (!named.username.empty() && caseKey(other.username) == caseKey(named.username));
}

// One account can keep only so many games waiting on another: each of them is in the other's
// check-in.
void requireRoomAgainst(StoreTransaction& tx, std::int64_t creator, const std::optional<Account>& opponent,
                        const GamePlayer& named) {
    const auto games = tx.gamesOfPlayer(creator);
    const auto open = std::count_if(games.begin(), games.end(), [&](const Game& game) {
        return openAgainst(game, creator, opponent, named);
    });
    if (static_cast<std::size_t>(open) >= limits::kOpenGamesPerPair) {
        throw Fault(faultcode::kOverLimit, "already " + std::to_string(open) +
                                               " running games against this player: finish one first");
    }
}

// An opponent with an account is shown as that account says, never as the creator put it; only a
// Facebook friend without an account yet keeps what the creator knows of them.
void takeOpponentIdentity(GamePlayer& player, const Account& account) {
    // Clearing comes first because takeAccountIdentity fills in empty texts only; without it the
    // creator's wording would stay.
    player.name.clear();
    player.firstname.clear();
    player.icon.clear();
    takeAccountIdentity(player, account);
}

CallResult createNewGame(ServiceParts& parts, const CallContext& context, std::string_view method,
                         const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 18);
    Game game;
    game.p1 = playerFromArguments(args, 0);
    game.p2 = playerFromArguments(args, 7);
    game.gameStage = args.number(14, "gameStage");
    game.currentMaxBeats = args.number(15, "currentMaxBeats");
    Sequence sequence = args.sequence(16, "beatsData", game.gameStage);
    game.beatsData = std::move(sequence.bytes);
    const bool development = args.flag(17, "development");
    requireSelf(context.sessionUid, game.p1.uid);
    if (game.p2.fbid.empty() && game.p2.username.empty() && game.p2.uid == 0) {
        throw Fault(faultcode::kBadArguments,
                    std::string(method) + ": player 2 needs a username or Facebook id");
    }
    checkNewGame(game.gameStage, game.currentMaxBeats, game.p1.lives, game.p2.lives, sequence.value);

    return changeOnce(parts, requestKey(method, game.p1.uid, values), [&](StoreTransaction& tx) {
        const auto creator = tx.accountByUid(game.p1.uid);
        if (!creator) throw Fault(faultcode::kNotFound, "no account " + std::to_string(game.p1.uid));
        takeAccountIdentity(game.p1, *creator);
        const auto opponent = findOpponent(tx, game.p2);
        if (opponent && opponent->uid == creator->uid)
            throw Fault(faultcode::kConflict, "a game needs two players");
        requireRoomAgainst(tx, creator->uid, opponent, game.p2);
        if (opponent) {
            takeOpponentIdentity(game.p2, *opponent);
        } else {
            game.p2.uid = 0;
        }
        game.lastTurnById = game.p1.uid;
        game.p1.stageAdvanceSeen = game.gameStage;
        game.p2.stageAdvanceSeen = 0;  // player 2 gets the announcement of the first stage
        game.id = tx.insertGame(game);
        return Change{amf::Array{game.id, opponent.has_value()},
                      pushForOpponent(tx, game.p2.uid, PushKind::NewGame, game.id, development)};
    });
}

// A turn's arguments, as the submitter sent them.
struct Turn {
    std::int64_t id = 0;
    std::int64_t submitter = 0;
    std::string submitterName;
    std::int64_t opponentUid = 0;
    std::int64_t p1lives = 0;
    std::int64_t p2lives = 0;
    std::int64_t gameStage = 0;
    std::int64_t currentMaxBeats = 0;
    const amf::Value& sequence;
    std::int64_t p1Seen = 0;
    std::int64_t p2Seen = 0;
};

// Whether the turn may be played on the game as stored; throws the Fault that refuses it. Depends on
// the stored game and the turn only.
void checkTurnOf(const Game& game, const Turn& turn) {
    requirePlayerOf(game, turn.submitter);
    requireRunning(game);
    if (game.lastTurnById == turn.submitter) {
        throw Fault(faultcode::kNotAllowed, "it is not your turn in game " + std::to_string(turn.id));
    }
    if (turn.opponentUid != otherPlayer(game, turn.submitter)) {
        throw Fault(faultcode::kConflict,
                    "opponentUID is not the other player of game " + std::to_string(turn.id));
    }
    const bool isP1 = game.p1.uid == turn.submitter;
    checkTurn(game, isP1,
              TurnClaim{isP1 ? turn.p1lives : turn.p2lives, isP1 ? turn.p2lives : turn.p1lives,
                        turn.gameStage, turn.currentMaxBeats, isP1 ? turn.p1Seen : turn.p2Seen,
                        isP1 ? turn.p2Seen : turn.p1Seen, turn.sequence});
}

CallResult updateGame(ServiceParts& parts, const CallContext& context, std::string_view method,
                      const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 12);
    Sequence sequence = args.sequence(8, "beatsData", args.number(6, "gameStage"));
    const Turn turn{args.number(0, "id"),
                    args.number(1, "submitterUID"),
                    args.text(2, "submitterName", limits::kName),
                    args.number(3, "opponentUID"),
                    args.number(4, "p1lives"),
                    args.number(5, "p2lives"),
                    args.number(6, "gameStage"),
                    args.number(7, "currentMaxBeats"),
                    sequence.value,
                    args.number(9, "p1GameStageAdvanceSeen"),
                    args.number(10, "p2GameStageAdvanceSeen")};
    const bool development = args.flag(11, "development");
    requireSelf(context.sessionUid, turn.submitter);
    const std::string key = requestKey(method, turn.submitter, values);

    // Checking a turn (decoding the stored sequence above all) costs more than storing it. Where the
    // store runs its writes one at a time, that is done first on a read, beside the other calls; the
    // writer then only sees that the game is still the one checked, and checks again when a call
    // changed it in between.
    struct {
        bool done = false;
        std::optional<std::string> answered;
        std::optional<Game> checked;
        std::optional<PushMessage> push;
    } before;
    if (parts.store.writesOneAtATime()) {
        parts.store.read([&](StoreTransaction& tx) {
            before.answered = tx.storedReply(key);
            if (before.answered) return;
            if (auto game = tx.gameById(turn.id)) {
                try {
                    checkTurnOf(*game, turn);
                    before.checked = std::move(game);
                } catch (const Fault&) {
                    // Refused on what the read saw; the writer decides on what it sees.
                }
            }
            before.push = pushForOpponent(tx, turn.opponentUid, PushKind::Turn, turn.id, development);
            before.done = true;
        });
        // A resent turn that was stored already.
        if (before.answered)
            return CallResult{amf::Value::encoded(std::move(*before.answered)), std::nullopt};
    }

    const std::string beatsData = std::move(sequence.bytes);
    return changeOnce(parts, key, [&](StoreTransaction& tx) {
        Game game = loadGame(tx, turn.id);
        if (!before.checked || game != *before.checked) checkTurnOf(game, turn);
        game.p1.lives = turn.p1lives;
        game.p2.lives = turn.p2lives;
        game.gameStage = turn.gameStage;
        game.currentMaxBeats = turn.currentMaxBeats;
        game.beatsData = beatsData;
        game.lastTurnById = turn.submitter;
        game.lastSubmitterName = turn.submitterName;
        // 0 means this client reports nothing for that player: keep the stage the player last saw.
        if (turn.p1Seen != 0) game.p1.stageAdvanceSeen = turn.p1Seen;
        if (turn.p2Seen != 0) game.p2.stageAdvanceSeen = turn.p2Seen;
        tx.updateGame(game);
        return Change{
            true, before.done ? before.push
                              : pushForOpponent(tx, turn.opponentUid, PushKind::Turn, turn.id, development)};
    });
}

CallResult gameOver(ServiceParts& parts, const CallContext& context, std::string_view method,
                    const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 7);
    const auto id = args.number(0, "id");
    const auto loserName = args.text(1, "loserName", limits::kName);
    const auto winner = args.number(2, "winnerUID");
    const auto loser = args.number(3, "loserUID");
    const auto p1lives = args.number(4, "p1lives");
    const auto p2lives = args.number(5, "p2lives");
    const bool development = args.flag(6, "development");
    // Only the loser reports a lost game: nobody can declare themselves the winner.
    requireSelf(context.sessionUid, loser);

    return changeOnce(parts, requestKey(method, loser, values), [&](StoreTransaction& tx) {
        Game game = loadGame(tx, id);
        requirePlayerOf(game, loser);
        requireRunning(game);
        if (winner != otherPlayer(game, loser) || winner == 0) {
            throw Fault(faultcode::kConflict,
                        "winnerUID is not the other player of game " + std::to_string(id));
        }
        const bool loserIsP1 = game.p1.uid == loser;
        checkGameOver(game, loserIsP1, loserIsP1 ? p2lives : p1lives);
        game.winnerId = winner;
        game.claimedPrize = false;
        game.p1.lives = p1lives;
        game.p2.lives = p2lives;
        game.lastSubmitterName = loserName;
        tx.updateGame(game);
        return Change{true, pushForOpponent(tx, winner, PushKind::GameOver, id, development)};
    });
}

CallResult updateClaimedPrize(ServiceParts& parts, const CallContext& context, std::string_view method,
                              const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 1);
    const auto id = args.number(0, "id");
    // The request names no player, so the caller's identity comes from the session alone.
    const auto caller = requireSession(context.sessionUid);

    return changeOnce(parts, requestKey(method, caller, values), [&](StoreTransaction& tx) {
        Game game = loadGame(tx, id);
        // An unfinished game reads as winner 0 and is refused in the same way as a claim by the
        // loser.
        if (game.winnerId.value_or(0) != caller) {
            throw Fault(faultcode::kNotAllowed,
                        "only the winner claims the prize of game " + std::to_string(id));
        }
        game.claimedPrize = true;
        tx.updateGame(game);
        return Change{true, std::nullopt};
    });
}

}  // namespace

std::optional<CallResult> keptCheckIn(ServiceParts& parts, const CallContext& context,
                                      std::string_view method, const std::vector<amf::Value>& values) {
    if (!parts.checkIns) return std::nullopt;
    auto cached = parts.checkIns->find(checkInAccount(context, method, values));
    if (!cached.reply) return std::nullopt;
    return CallResult{std::move(*cached.reply), std::nullopt};
}

// Both names of a pair share one handler. The name called is passed through and goes into the
// request key; whether a notification is a development one depends on the request's flag, not on
// the name.
void addGameMethods(MethodTable& table, ServiceParts& parts) {
    table.add("checkIn", withParts(parts, checkIn));
    for (const char* name : {"createNewGame2", "createNewGameDevelopment"}) {
        table.add(name, withParts(parts, createNewGame));
    }
    for (const char* name : {"updateGame2", "updateGameDevelopment"})
        table.add(name, withParts(parts, updateGame));
    for (const char* name : {"gameOver2", "gameOverDevelopment"}) table.add(name, withParts(parts, gameOver));
    table.add("updateClaimedPrize", withParts(parts, updateClaimedPrize));
}

}  // namespace veltrino::server
