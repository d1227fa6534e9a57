#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "protocol/amf/Value.h"
#include "tests/support/TempFolder.h"
#include "tests/support/live/GatewayClient.h"
#include "tests/support/live/GraphService.h"
#include "tests/support/live/ServerProcess.h"

namespace veltrino::server::testing {

// A signed-in device: its client carries the account's session.
struct Player {
    std::unique_ptr<GatewayClient> client;
    std::int64_t uid = 0;
    std::string username;
    std::string fbid;

    amf::Value result(std::string_view method, std::vector<amf::Value> args) {
        return client->result(method, std::move(args));
    }
    std::string faultCode(std::string_view method, std::vector<amf::Value> args) {
        return client->faultCode(method, std::move(args));
    }
    // The checkIn reply: [games, [account row], android version, ios version].
    amf::Value checkIn() { return result("checkIn", {uid, fbid}); }
    // The same device, now talking to another process (or a restarted one) with its session.
    void moveTo(const std::string& baseUrl) {
        auto kept = std::move(client->session);
        client = std::make_unique<GatewayClient>(baseUrl);
        client->session = std::move(kept);
    }
};

// A --db option naming a database of the test's own (a PostgreSQL schema several processes share).
struct OnDatabase {
    std::string option;
};

// The real server on a temporary database, with the real Graph service for Facebook sign-ins.
class LiveService {
public:
    explicit LiveService(std::vector<std::string> extraArguments = {}) : extra_(std::move(extraArguments)) {
        start();
    }
    explicit LiveService(OnDatabase database, std::vector<std::string> extraArguments = {})
        : extra_(std::move(extraArguments)), database_(std::move(database.option)) {
        start();
    }

    void start() { server_ = std::make_unique<ServerProcess>(arguments()); }
    // Started again with this many I/O threads from now on.
    void start(int ioThreads) {
        ioThreads_ = ioThreads;
        start();
    }
    // Started again on the port it had, where clients that kept its address find it.
    void startOnItsPort() { server_ = std::make_unique<ServerProcess>(arguments(), server_->port()); }
    int stop() { return server_->stop(); }
    void kill() { server_->kill(); }

    [[nodiscard]] std::string baseUrl() const { return server_->baseUrl(); }
    [[nodiscard]] pid_t pid() const { return server_->pid(); }
    [[nodiscard]] int port() const { return server_->port(); }
    // The SQLite file the service keeps (when it was given no database of its own).
    [[nodiscard]] std::filesystem::path sqliteFile() const { return folder_.path() / "veltrino.sqlite"; }
    std::unique_ptr<GatewayClient> client() const { return std::make_unique<GatewayClient>(baseUrl()); }

    // A new e-mail account; throws when the service does not create it.
    Player signUp(const std::string& username);
    // A Facebook sign-in proven by a token the Graph service issued for fbid.
    Player facebookSignIn(const std::string& fbid, const std::string& name);

    [[nodiscard]] const GraphService& graph() const { return graph_; }

private:
    std::vector<std::string> arguments() const {
        std::vector<std::string> all{"--db",
                                     database_.empty() ? "sqlite:" + sqliteFile().string() : database_,
                                     "--graph-base",
                                     graph_.baseUrl(),
                                     "--facebook-app-id",
                                     GraphService::kAppId,
                                     "--threads",
                                     std::to_string(ioThreads_)};
        all.insert(all.end(), extra_.begin(), extra_.end());
        return all;
    }

    std::vector<std::string> extra_;
    int ioThreads_ = 4;
    std::string database_;
    support::TempFolder folder_;
    GraphService graph_;
    std::unique_ptr<ServerProcess> server_;
};

// Where an honest game is after each turn: the target grows by the stage number, and a stage ends
// at ten beats per stage number, the next starting afresh at its own number of beats.
struct TurnProgress {
    int stage = 1;
    int beats = 1;
    void next() {
        const int reached = beats + stage;
        if (stage < 4 && reached >= 10 * stage) {
            ++stage;
            beats = stage;
        } else {
            beats = reached;
        }
    }
};

// A sequence of `count` beats as the board sends them: a leading pause, then each beat after a pause
// of its own; integers, texts, reals and dates mixed. The sequence of fewer beats is the start of
// the longer one.
amf::Value beatsOf(int count, double startMillis = 1.7e12);

// The createNewGame2 arguments for creator against an opponent named by username or Facebook id.
std::vector<amf::Value> newGameArguments(const Player& creator, const std::string& p2username,
                                         const std::string& p2fbid, const amf::Value& beats);

// The game record with this id in a checkIn reply; undefined when it is not there.
amf::Value gameIn(const amf::Value& checkInReply, std::int64_t gameId);

// The id of the newest game between the two accounts in a checkIn reply, 0 when none.
std::int64_t newestGameWith(const amf::Value& checkInReply, std::int64_t opponentUid);

}  // namespace veltrino::server::testing
