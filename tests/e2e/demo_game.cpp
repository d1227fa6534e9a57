// Two real game programs play a whole game against each other through the real game service and
// the local Graph service, each driven by its own play script; after each turn the service's stored
// state is read through its own remote calls. One line a step, then a summary; the screenshots of
// every screen shown are kept in one folder with an index page.
//
//   veltrino_demo_game [--postgres] [--out DIR]     (default: demo-game in the working folder)
// --postgres: the service keeps its state in a schema of its own in the test PostgreSQL cluster
// (VELTRINO_TEST_POSTGRES); without one the run is skipped (exit 77).
#include "protocol/amf/Reading.h"
#include "tests/e2e/demo_plan.h"
#include "tests/e2e/demo_run.h"
#include "tests/e2e/game_script.h"
#include "tests/e2e/service_view.h"
#include "tests/support/PostgresSchema.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using namespace veltrino;
using e2e::Side;
using e2e::StepFailed;

// The accounts the players' scripts make; their scripts spell the same.
constexpr const char* kEmail = "maren@example.com";
constexpr const char* kPassword = "tidepool7";
constexpr const char* kEmailUsername = "maren";
constexpr const char* kSocialUsername = "bruno";  // a person of the Graph service, with that username

// Generous for a sanitizer build on two busy cores; a script's own limits fail first.
constexpr double kStepLimit = 120.0;
// A turn may hold a lost redemption challenge and lives lost on the way.
constexpr double kTurnLimit = 240.0;

std::string text(const amf::Value& value) { return value.isString() ? value.asString() : std::string(); }
std::int64_t id(const amf::Value& value) { return amf::readId(value).value_or(0); }
bool flag(const amf::Value& value) { return value.isBool() && value.asBool(); }

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::filesystem::path writeScript(const std::filesystem::path& folder, const std::string& name,
                                  const std::string& script) {
    std::filesystem::path file = folder / name;
    std::ofstream out(file);
    out << script;
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

std::string list(const std::vector<int>& pads) {
    std::string out;
    for (const int pad : pads) out += (out.empty() ? "" : ",") + std::to_string(pad);
    return out;
}

// The one game of the run, as the service stores it.
struct StoredGame {
    amf::Value record;
    [[nodiscard]] std::int64_t get(const char* field) const { return id(record[field]); }
};

std::optional<StoredGame> theGame(e2e::ServiceView& service) {
    const amf::Value games = service.games();
    if (games.size() == 0) return std::nullopt;
    if (games.size() > 1) throw StepFailed("the service holds " + std::to_string(games.size()) + " games");
    return StoredGame{games[0]};
}

// Compares what the service holds after a turn with what the rules give; the line's detail.
std::string checkTurn(const StoredGame& game, const e2e::TurnOutcome& expected, std::int64_t starterUid,
                      e2e::ServiceView& service) {
    std::vector<int> pads;
    std::vector<const amf::Value*> beats;
    const amf::Value& records = game.record["beatsData"];
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (text(records[i]["type"]) != "beat") continue;
        pads.push_back(static_cast<int>(id(records[i]["beat"])));
        beats.push_back(&records[i]);
    }
    const std::int64_t freeCoins = id(service.account()["currentFreeCoins"]);
    const std::int64_t bonusCoins = service.walletBalance();
    std::ostringstream seen;
    seen << "stage " << game.get("gameStage") << ", target " << game.get("currentMaxBeats") << ", pads ["
         << list(pads) << "] in " << records.size() << " records, lives " << game.get("p1lives") << "/"
         << game.get("p2lives") << ", p1's coins " << freeCoins << " free + " << bonusCoins << " bonus";
    const bool sameState = game.get("gameStage") == expected.stage &&
                           game.get("currentMaxBeats") == expected.target && pads == expected.pads &&
                           records.size() == 2 * pads.size() && game.get("p1lives") == expected.lives[0] &&
                           game.get("p2lives") == expected.lives[1] &&
                           freeCoins == expected.starterFreeCoins && bonusCoins == expected.starterBonusCoins;
    if (!sameState) {
        std::ostringstream wanted;
        wanted << "stage " << expected.stage << ", target " << expected.target << ", pads ["
               << list(expected.pads) << "] in " << 2 * expected.pads.size() << " records, lives "
               << expected.lives[0] << "/" << expected.lives[1] << ", p1's coins "
               << expected.starterFreeCoins << " free + " << expected.starterBonusCoins << " bonus";
        throw StepFailed("the service holds " + seen.str() + "; the rules give " + wanted.str());
    }
    if (expected.gameOver) {
        const std::int64_t winner = expected.side == Side::Starter ? game.get("p2uid") : starterUid;
        if (game.get("winnerId") != winner || flag(game.record["claimedPrize"]))
            throw StepFailed("the lost game is not stored as won by the other player, prize unclaimed");
        return seen.str() + ", won by uid " + std::to_string(winner) + ", prize unclaimed";
    }
    // The power-ups of the turn mark the beats it recorded (the last ones; at a new stage, all).
    const std::size_t fresh = std::min(beats.size(), expected.newBeats);
    for (std::size_t i = beats.size() - fresh; i < beats.size(); ++i) {
        const amf::Value& beat = *beats[i];
        if (text(beat["soundName"]) != expected.soundName || text(beat["glowStyle"]) != expected.glowStyle ||
            text(beat["bgStyle"]) != expected.bgStyle)
            throw StepFailed("beat " + std::to_string(i + 1) + " carries sound \"" + text(beat["soundName"]) +
                             "\", glow \"" + text(beat["glowStyle"]) + "\", background \"" +
                             text(beat["bgStyle"]) + "\"; the turn's power-ups give \"" + expected.soundName +
                             "\", \"" + expected.glowStyle + "\", \"" + expected.bgStyle + "\"");
    }
    return seen.str();
}

int play(const e2e::DemoPaths& paths) {
    e2e::DemoRun run(paths);
    e2e::GameScript game(readFile(paths.scripts / "email-player.txt"),
                         readFile(paths.scripts / "facebook-player.txt"));
    for (const e2e::TurnPlan& turn : e2e::demoPlan()) game.turn(turn);
    game.finish();
    const std::filesystem::path scripts = paths.out / "scripts";
    e2e::DemoPlayer email{"p1", writeScript(scripts, "p1.txt", game.script(Side::Starter)).string(), 11, "",
                          nullptr};
    e2e::DemoPlayer social{"p2", writeScript(scripts, "p2.txt", game.script(Side::Other)).string(), 22,
                           kSocialUsername, nullptr};
    std::optional<e2e::ServiceView> service;
    std::int64_t starterUid = 0, otherUid = 0;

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
        otherUid = id(account["uid"]);
        return "account \"" + text(account["username"]) + "\" with Facebook id " + text(account["fbid"]);
    });
    run.step("p1 creates an e-mail account", [&] {
        run.start(email);
        run.awaitShot(email, "p1-03-games-list.png", kStepLimit);
        starterUid = service->signIn(kEmail, kPassword);
        if (starterUid <= 0) throw StepFailed("the service does not sign in " + std::string(kEmail));
        const std::string username = text(service->userNamed(kEmailUsername)["username"]);
        if (username != kEmailUsername) throw StepFailed("no account named " + std::string(kEmailUsername));
        return "account " + std::to_string(starterUid) + " \"" + username + "\"";
    });
    run.step("p1 starts a game against bruno by username", [&] {
        run.awaitShot(email, "p1-07-prepare.png", kStepLimit);
        // The game is created on the service with its first turn, not before.
        if (service->games().size() != 0) throw StepFailed("the service holds a game before its first turn");
        return "the stage announcement, then preparation; no game stored before the first turn";
    });
    for (const e2e::TurnOutcome& turn : game.outcomes()) {
        const std::int64_t uid = turn.side == Side::Starter ? starterUid : otherUid;
        const std::string says =
            "turn " + std::to_string(turn.number) + (turn.number > 1 ? " (by push)" : "") + ": " + turn.says;
        run.step(says, [&] {
            std::optional<StoredGame> stored;
            run.awaitState(
                turn.gameOver ? "lost game" : "turn " + std::to_string(turn.number),
                [&] {
                    stored = theGame(*service);
                    return stored && (turn.gameOver ? stored->get("winnerId") != 0
                                                    : stored->get("lastTurnById") == uid);
                },
                kTurnLimit);
            return checkTurn(*stored, turn, starterUid, *service);
        });
    }
    run.step("the winner learns of it by push and claims the prize", [&] {
        run.awaitState(
            "claimed prize",
            [&] {
                const auto stored = theGame(*service);
                return stored && flag(stored->record["claimedPrize"]);
            },
            kStepLimit);
        // The prize coin follows the claim's answer.
        std::int64_t bonus = 0;
        run.awaitState(
            "prize coin in p1's wallet (it holds " + std::to_string(game.starterBonusCoins() - 1) +
                " before)",
            [&] { return (bonus = service->walletBalance()) == game.starterBonusCoins(); }, kStepLimit);
        return "prize claimed; p1's wallet holds " + std::to_string(bonus) + " bonus coins";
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
    // The programs run in the output folder, so every path made from it must hold from there too.
    paths.out = std::filesystem::absolute(paths.out);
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
