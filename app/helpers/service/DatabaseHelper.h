#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/helpers/service/GatewayChannel.h"
#include "app/model/BeatRecord.h"
#include "protocol/amf/Value.h"

namespace veltrino::app {

// An absent text travels as null.
using OptionalText = std::optional<std::string>;

struct NewGameArguments {
    std::int64_t p1uid = 0;
    OptionalText p1username, p1fbid, p1fbname, p1fbfirstname, p1icon;
    int p1lives = 3;
    std::int64_t p2uid = 0;  // the service finds player 2 by username or Facebook id
    OptionalText p2username, p2fbid, p2fbname, p2fbfirstname, p2icon;
    int p2lives = 3;
    int gameStage = 1;
    int currentMaxBeats = 1;
    BeatSequence beatsData;
};

struct TurnArguments {
    std::int64_t id = 0;
    std::int64_t submitterUID = 0;
    OptionalText submitterName;
    std::int64_t opponentUID = 0;
    int p1lives = 0, p2lives = 0;
    int gameStage = 1;
    int currentMaxBeats = 0;
    BeatSequence beatsData;
    int p1GameStageAdvanceSeen = 0, p2GameStageAdvanceSeen = 0;  // 0: nothing to report for that player
};

struct GameOverArguments {
    std::int64_t id = 0;
    OptionalText loserName;
    std::int64_t winnerUID = 0, loserUID = 0;
    int p1lives = 0, p2lives = 0;
};

// The game service client: one remote call per operation, the reply handed whole to the caller's
// callback. One instance per owner; it keeps no queue, no cache and no retries (the caller's
// time-out does that, with a new instance). A fault goes to badRes and never to the callback.
class DatabaseHelper {
public:
    using Callback = std::function<void(const amf::Value& reply)>;

    explicit DatabaseHelper(GameServiceLink link);

    // Set by every checkIn request; while set, further checkIn requests send nothing. Only the
    // caller clears it, first thing in its reply handler.
    bool dbCallInProgress = false;

    // Account operations.
    void checkIn(Callback callback, std::int64_t uid, const std::string& fbid = "");
    void createOrUpdateUserAccount(Callback callback, const OptionalText& email, const OptionalText& username,
                                   const OptionalText& fbid, const OptionalText& name,
                                   const OptionalText& firstname, const OptionalText& icon);
    void createUserAccount(Callback callback, const OptionalText& username, const OptionalText& email,
                           const OptionalText& pass);
    void loginWithEmailFunction(Callback callback, const OptionalText& email, const OptionalText& pass);
    void updateUsername(Callback callback, std::int64_t uid, const OptionalText& username);
    void updateFacebookInfo(Callback callback, std::int64_t uid, const OptionalText& fbid,
                            const OptionalText& name, const OptionalText& firstname,
                            const OptionalText& icon);
    void getUserInfoByUsername(Callback callback, const OptionalText& username);
    // Ends this device's session on the service; the device's push ids leave the account.
    void logOut(Callback callback);
    void checkSawCoinSpecial(Callback callback, std::int64_t uid);
    void submitCoinRegenStartDate(Callback callback, std::int64_t uid, const OptionalText& time,
                                  std::int64_t currentFreeCoins);

    // Game operations.
    void createNewGame(Callback callback, const NewGameArguments& game);
    void updateGame(Callback callback, const TurnArguments& turn);
    void gameOver(Callback callback, const GameOverArguments& result);
    void updateClaimedPrize(Callback callback, std::int64_t id);
    void checkOpenRandomGamesIfNoneCreate(Callback callback, std::int64_t id);
    void createNewOpenRandomGame(Callback callback, std::int64_t p1uid, const OptionalText& p1username,
                                 int gameStage, int currentMaxBeats, const BeatSequence& beatsData);
    void cancelRandomGame(Callback callback, std::int64_t gameId);

    // Where every fault and failed transfer ends: the debug trace, nothing else.
    static void badRes(const std::string& description);

private:
    void send(std::string_view method, std::vector<amf::Value> arguments, Callback callback);
    // The three calls after which the service notifies the opponent: the variant and the last
    // argument follow the development flag.
    void sendNotifying(std::string_view baseMethod, std::vector<amf::Value> arguments, Callback callback);
    void appendPushLists(std::vector<amf::Value>& arguments) const;

    GatewayChannel channel_;
};

}  // namespace veltrino::app
