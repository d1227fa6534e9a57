// Two real game programs play each other through the real game service and the local Graph
// service, each driven by its own play script; after each step the service's stored state is read
// through its own remote calls. One line a step, then a summary; the screenshots of every screen
// shown are kept in one folder with an index page.
//
//   veltrino_demo_game [--postgres] [--out DIR]     (default: demo-game in the working folder)
// --postgres: the service keeps its state in a schema of its own in the test PostgreSQL cluster
// (VELTRINO_TEST_POSTGRES); without one the run is skipped (exit 77).
#include "protocol/amf/Reading.h"
#include "tests/e2e/demo_run.h"
#include "tests/e2e/service_view.h"
#include "tests/server/store/postgres_schema.h"

#include <iostream>
#include <optional>
#include <string>

namespace {

using namespace veltrino;
using e2e::StepFailed;

// The accounts the players' scripts make; their scripts spell the same.
constexpr const char* kEmail = "maren@example.com";
constexpr const char* kPassword = "tidepool7";
constexpr const char* kEmailUsername = "maren";
constexpr const char* kSocialUsername = "bruno";  // a person of the Graph service, with that username

// Generous for a sanitizer build on two busy cores; a script's own limits fail first.
constexpr double kStepLimit = 120.0;

std::string text(const amf::Value& value) { return value.isString() ? value.asString() : std::string(); }

int play(const e2e::DemoPaths& paths) {
    e2e::DemoRun run(paths);
    e2e::DemoPlayer email{"p1", "email-player.txt", 11, "", nullptr};
    e2e::DemoPlayer social{"p2", "facebook-player.txt", 22, kSocialUsername, nullptr};
    std::optional<e2e::ServiceView> service;

    run.step("the game service and the Graph service start", [&] {
        run.startServices();
        service.emplace(run.serviceBase());
        return "game service " + run.serviceBase() + " on " +
               (paths.database.empty() ? "SQLite" : "PostgreSQL") + ", Graph service on port " +
               std::to_string(run.graphPort());
    });
    run.step("p2 signs in with Facebook on the Graph service's page", [&] {
        run.start(social);
        run.awaitShot(social, "p2-02-games-list.png", kStepLimit);
        const amf::Value account = service->userNamed(kSocialUsername);
        if (text(account["fbid"]).empty())
            throw StepFailed("the service has no Facebook account named bruno");
        return "account \"" + text(account["username"]) + "\" with Facebook id " + text(account["fbid"]);
    });
    run.step("p1 creates an e-mail account", [&] {
        run.start(email);
        run.awaitShot(email, "p1-03-games-list.png", kStepLimit);
        const auto uid = service->signIn(kEmail, kPassword);
        if (uid <= 0) throw StepFailed("the service does not sign in " + std::string(kEmail));
        const std::string username = text(service->userNamed(kEmailUsername)["username"]);
        if (username != kEmailUsername) throw StepFailed("no account named " + std::string(kEmailUsername));
        return "account " + std::to_string(uid) + " \"" + username + "\"";
    });
    run.step("p1 starts a game against bruno by username", [&] {
        run.awaitShot(email, "p1-07-prepare.png", kStepLimit);
        // The game is created on the service with its first turn, not before.
        if (service->games().size() != 0) throw StepFailed("the service holds a game before its first turn");
        return "the stage announcement, then preparation; no game stored before the first turn";
    });
    run.step("p1 records its first beat and sends the turn", [&] {
        run.awaitShot(email, "p1-10-turn-sent.png", kStepLimit);
        const amf::Value games = service->games();
        if (games.size() != 1)
            throw StepFailed("the service holds " + std::to_string(games.size()) + " games");
        const amf::Value& game = games[0];
        const auto stage = amf::readId(game["gameStage"]).value_or(0);
        const auto beats = amf::readId(game["currentMaxBeats"]).value_or(0);
        if (text(game["p2username"]) != kSocialUsername || stage != 1 || beats != 1 ||
            game["beatsData"].size() == 0 || amf::readId(game["lastTurnById"]) != amf::readId(game["p1uid"]))
            throw StepFailed("the stored game is not p1's first turn against bruno: against " +
                             text(game["p2username"]) + ", stage " + std::to_string(stage) + ", " +
                             std::to_string(beats) + " beats, " + std::to_string(game["beatsData"].size()) +
                             " records, last turn by " +
                             std::to_string(amf::readId(game["lastTurnById"]).value_or(0)));
        return "game " + std::to_string(amf::readId(game["id"]).value_or(0)) + " against " +
               text(game["p2username"]) + ": stage 1, 1 beat (" + std::to_string(game["beatsData"].size()) +
               " records), p1's turn taken";
    });
    run.step("p2 learns of the turn through the push relay", [&] {
        // The games list refreshes on a push, never by polling: the row can only come that way.
        run.awaitShot(social, "p2-04-your-turn.png", kStepLimit);
        return "the game shows under \"your turn\" in p2's running games list";
    });
    run.step("p2 plays p1's beat back, records its own and sends the turn", [&] {
        run.awaitShot(social, "p2-08-turn-sent.png", kStepLimit);
        const amf::Value games = service->games();
        const amf::Value& game = games[0];
        const auto beats = amf::readId(game["currentMaxBeats"]).value_or(0);
        const auto lastTurn = amf::readId(game["lastTurnById"]).value_or(0);
        if (beats != 2 || lastTurn != amf::readId(game["p2uid"]).value_or(-1) ||
            amf::readId(game["p1lives"]) != 3 || amf::readId(game["p2lives"]) != 3)
            throw StepFailed("the stored game is not after p2's turn: " + std::to_string(beats) +
                             " beats, last turn by " + std::to_string(lastTurn));
        return "stage 1, 2 beats, both at 3 lives, p2's turn taken";
    });
    run.step("p1 learns of p2's turn through the push relay", [&] {
        run.awaitShot(email, "p1-12-your-turn.png", kStepLimit);
        return "the game is back under \"your turn\" in p1's running games list";
    });
    run.step("both programs end their scripts", [&] {
        run.awaitEnd(email, kStepLimit);
        run.awaitEnd(social, kStepLimit);
        return "";
    });
    return run.finish();
}

}  // namespace

constexpr int kSkipped = 77;

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 2 && arguments[0] == "--browse") return e2e::browse(arguments[1]);
    e2e::DemoPaths paths{VELTRINO_BINARY,       VELTRINO_SERVER_BINARY,
                         VELTRINO_GRAPH_BINARY, VELTRINO_E2E_SCRIPTS,
                         "demo-game",           ""};
    const bool postgres = !arguments.empty() && arguments[0] == "--postgres";
    if (postgres) arguments.erase(arguments.begin());
    if (arguments.size() == 2 && arguments[0] == "--out") {
        paths.out = arguments[1];
    } else if (!arguments.empty()) {
        std::cerr << "usage: veltrino_demo_game [--postgres] [--out DIR]\n";
        return 2;
    }
    try {
        std::optional<server::testing::PostgresSchema> schema;
        if (postgres) {
            if (std::string why; !server::testing::PostgresSchema::available(why)) {
                std::cout << "demo-game: skipped: " << why << std::endl;
                return kSkipped;
            }
            schema.emplace();
            paths.database = schema->uri();
        }
        return play(paths);
    } catch (const std::exception& error) {
        std::cerr << "demo-game: " << error.what() << '\n';
        return 1;
    }
}
