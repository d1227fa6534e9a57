#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "net/HttpLimits.h"
#include "net/ListenAddress.h"

namespace veltrino::server {

struct ServerSettings {
    net::ListenAddress listen;
    std::filesystem::path databasePath;
    std::string postgres;  // when set, the store is this PostgreSQL database instead of the file
    int androidVersion = 2;
    int iosVersion = 2;
    bool exhibition = false;
    std::string graphBase;  // empty: Facebook identities cannot be verified
    // Only access tokens the Graph service issued to this app id prove a Facebook id (the game's
    // own Facebook app id setting has the same default).
    std::string facebookAppId = "100000000000001";
    std::string billingPublicKey;             // Base64 Ed25519 key receipts must verify against
    std::filesystem::path billingSandboxKey;  // empty: no sandbox store is served
    // The secret the ad network signs its reward notices with; empty: no offer reward is credited.
    std::filesystem::path offerWallKey;
    std::int64_t offerWallMaxCoins = 100;       // the most one offer may credit
    std::string pushSenderId = "100000000001";  // what the game's push client registers with
    std::filesystem::path pushKey;  // the relay's MAC key; empty: a fresh one per run (ids then last one run)
    int pushHoldSeconds = 25;       // how long a poll with nothing to deliver is held
    int ioThreads = 2;
    // Database work runs here, never on the I/O threads; a worker waits for the commit holding its
    // write, so as many writes can be committed together as there are workers.
    int workerThreads = 64;
    // Sign-ins (password hashing, the Graph check) run here instead, so they never hold the workers
    // above; more wait their turn.
    int signInThreads = 8;
    int passwordHashes = 4;              // Argon2id hashes at once, 64 MiB each
    std::size_t maxCallsPerPacket = 16;  // the game sends one; a packet of more is refused whole
    // A session unused for this long ends; each use starts the time again.
    std::chrono::hours sessionLifetime{24 * 30};
    net::HttpLimits limits;
    // After SIGTERM, how long replies may take to reach their clients before the connections still
    // open are closed; database work under way is finished either way.
    std::chrono::seconds drainTimeout{10};
    bool jsonLogs = false;  // the log as JSON lines instead of text lines
    bool metrics = true;    // GET /metrics on the listening address: counts and times only, no secrets
    std::filesystem::path webRoot;  // set: the files of this folder (the built web game) are served too
    std::filesystem::path backupDestination;  // set: copy the SQLite database there and exit
};

}  // namespace veltrino::server
