#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake_identity_verifier.h"
#include "protocol/amf/Reading.h"
#include "recording_push_sender.h"
#include "server/service/GameService.h"
#include "server/store/sqlite/SqliteStore.h"
#include "temp_database.h"

namespace veltrino::server::testing {

// Everything a stored account or game holds, to show that a refused call changed nothing.
struct StoreSnapshot {
    std::vector<Account> accounts;
    std::vector<Game> games;
    std::vector<bool> open;  // per game, whether it waits in the random queue
    bool operator==(const StoreSnapshot&) const = default;
};

// A real service on a real SQLite file, with a fake Facebook and a recording push sender.
class ServiceTest : public ::testing::Test {
protected:
    ServiceTest();

    // The reply as the client reads it, after encoding and decoding.
    CallResult call(std::optional<std::int64_t> session, std::string_view method,
                    const std::vector<amf::Value>& args, std::string facebookToken = "");

    // Signs up an e-mail player and answers its uid.
    std::int64_t signUp(const std::string& username);
    // Signs in a Facebook player (its token made known to the fake) and answers its uid.
    std::int64_t facebookSignIn(const std::string& fbid, const std::string& tryUsername = "");

    // A sequence as the board records it: a leading pause, then beats with dates and durations.
    static amf::Value beats(int count);

    amf::Value checkInGames(std::int64_t uid);
    const amf::Value& onlyGame(std::int64_t uid);

    std::int64_t createGameByUsername(std::int64_t p1, const std::string& p2username,
                                      bool development = false);
    std::vector<amf::Value> turnArgs(std::int64_t gameId, std::int64_t submitter, std::int64_t opponent,
                                     const amf::Value& sequence, std::int64_t p1Seen = 0,
                                     std::int64_t p2Seen = 0);

    StoreSnapshot snapshot();
    void reopen(ServiceSettings settings = {});

    TempDatabase db;
    std::unique_ptr<SqliteStore> store;
    FakeIdentityVerifier identity;
    RecordingPushSender push;
    std::unique_ptr<GameService> service;
    amf::Value lastCheckIn;
};

}  // namespace veltrino::server::testing
