#pragma once

#include "tests/e2e/child_process.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrino::e2e {

// Where the programs are and where a run keeps what it leaves (logs, profiles, screenshots).
struct DemoPaths {
    std::filesystem::path game, server, graph;
    std::filesystem::path scripts;  // the players' play scripts
    std::filesystem::path out;
    std::string database;  // the service's --db; empty: a SQLite file in the output folder
};

// A step that did not happen; the message says why.
struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One game program of the run: its own profile folder and log, driven by its play script with a
// fixed seed; its screenshots go to the run's one folder.
struct DemoPlayer {
    std::string tag;  // "p1", "p2": its logs and screenshots start with it
    std::string script;
    std::uint64_t seed = 0;
    std::string socialLogin;  // who signs in on the Graph service's page when the game opens it
    std::unique_ptr<ChildProcess> process;
};

// A fresh game service and Graph service on free loopback ports, game programs started against
// them, and the steps of a run, each printed as one line as it ends.
class DemoRun {
public:
    explicit DemoRun(DemoPaths paths);

    // Runs `action` as the next step; its answer is the line's detail. False once a step has failed
    // (later steps are then skipped).
    bool step(const std::string& says, const std::function<std::string()>& action);

    void startServices();
    void start(DemoPlayer& player);
    // Holds until the player's script has saved that screenshot; fails when the program ends first
    // or the time runs out.
    void awaitShot(DemoPlayer& player, const std::string& file, double limitSeconds);
    // Holds until the program ends; fails unless its script ran to its end.
    void awaitEnd(DemoPlayer& player, double limitSeconds);
    // Holds until `reached` answers true (asked every 100 ms); fails when a program's script fails
    // first or the time runs out.
    void awaitState(const std::string& what, const std::function<bool()>& reached, double limitSeconds);

    [[nodiscard]] std::string serviceBase() const {
        return "http://127.0.0.1:" + std::to_string(servicePort_);
    }
    [[nodiscard]] int graphPort() const { return graphPort_; }
    [[nodiscard]] const std::filesystem::path& shots() const { return shots_; }

    // The summary line and the screenshots' index page; the exit status of the run.
    int finish();

private:
    [[nodiscard]] std::string programFailure(DemoPlayer& player, int exitCode) const;

    DemoPaths paths_;
    std::filesystem::path shots_, logs_, browser_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    int steps_ = 0;
    std::string failed_;
    std::vector<DemoPlayer*> players_;
    std::unique_ptr<ChildProcess> graph_, service_;
    int graphPort_ = 0, servicePort_ = 0;
};

// The `--browse URL` mode of the run's own program, which stands in for the system browser the game
// opens: signs in on the Graph service's page as the player's login and follows the way back.
int browse(const std::string& url);

}  // namespace veltrino::e2e
