/*
 * Runs a game service, a Graph service and game programs as child processes and turns what they
 * leave behind into numbered, pass-or-fail steps. The constructor prepares the output folders,
 * startServices fills in the two ports, and start needs those ports for the game's arguments. The
 * await functions poll for files, exit codes or a caller's condition and throw StepFailed, which
 * step catches when they are called inside its action. The first failure is kept in failed_, which
 * skips the later steps and decides finish's exit status. browse runs in a separate process,
 * reached through the opener script that the constructor writes.
 */
#include "tests/e2e/demo_run.h"

#include "tests/e2e/shot_index.h"
#include "tests/support/live/SignInBrowser.h"

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <thread>

namespace veltrino::e2e {
namespace {

namespace fs = std::filesystem;

// Every person of the Graph service signs in with this password.
constexpr const char* kSocialPassword = "demo-password";
// start puts both variables into the game's environment; the opener script and the browse mode it
// launches inherit them, so the login needs no place on a command line.
constexpr const char* kLoginVariable = "VELTRINO_DEMO_LOGIN";
constexpr const char* kPasswordVariable = "VELTRINO_DEMO_PASSWORD";

// The steady clock keeps the time limits right when the system's wall clock is changed during a
// run.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Fixed notation makes the precision count decimals: 125 gives "125.0 s", where the default
// notation with precision 1 would give "1e+02 s".
std::string seconds(double value) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << value << " s";
    return out.str();
}

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The program the game opens links with (SDL hands them to xdg-open): this run's own program in its
// browser mode, in the background, as a browser returns at once.
void writeBrowser(const fs::path& folder, const fs::path& log) {
    // The file name must stay that of the real command: start puts this folder first on the game's
    // PATH, so the lookup finds this script before the system's own.
    const fs::path opener = folder / "xdg-open";
    std::ofstream script(opener);
    // The link is resolved now, while it still points at this program; left in the script,
    // /proc/self would mean whichever process reads it.
    script << "#!/bin/sh\n"
           << shellQuoted(fs::canonical("/proc/self/exe").string()) << " --browse \"$1\" >>"
           << shellQuoted(log.string()) << " 2>&1 &\n";
    script.close();
    // A stream creates its file without execute permission, and a PATH lookup needs that to run
    // the script.
    fs::permissions(opener, fs::perms::owner_all);
}

}  // namespace

// paths_ is declared before the three folders, so it is initialised first and they can be built
// from it; by then the parameter has been moved from.
DemoRun::DemoRun(DemoPaths paths)
    : paths_(std::move(paths)),
      shots_(paths_.out / "shots"),
      logs_(paths_.out / "logs"),
      browser_(paths_.out / "browser") {
    // Only what a run makes is cleared, never the folder it was given.
    for (const char* made : {"shots", "logs", "profiles", "service", "browser", "scripts"}) {
        fs::remove_all(paths_.out / made);
        fs::create_directories(paths_.out / made);
    }
    // Has to follow the loop, which empties the browser folder.
    writeBrowser(browser_, logs_ / "browser.log");
}

// Skipped steps are not counted, so steps_ stays at the failing one. The text in says must not be
// empty, because an empty failed_ means that nothing has failed.
bool DemoRun::step(const std::string& says, const std::function<std::string()>& action) {
    if (!failed_.empty()) return false;
    ++steps_;
    const auto began = std::chrono::steady_clock::now();
    try {
        const std::string detail = action();
        std::cout << "demo-game: step " << steps_ << " ok (" << seconds(secondsSince(began)) << "): " << says
                  << (detail.empty() ? "" : ": " + detail) << std::endl;
        return true;
    } catch (const std::exception& error) {
        failed_ = says;
        std::cout << "demo-game: step " << steps_ << " FAILED (" << seconds(secondsSince(began))
                  << "): " << says << ": " << error.what() << std::endl;
        return false;
    }
}

// The order matters: both services listen on port 0, which lets the system pick a free port, and
// the Graph service's actual port must be known before the game service's --graph-base can be
// written.
void DemoRun::startServices() {
    graph_ = std::make_unique<ChildProcess>(
        ChildProcess::Start{paths_.graph,
                            {"--listen", "127.0.0.1:0", "--password", kSocialPassword},
                            {},
                            paths_.out,
                            logs_ / "graph.log"});
    graphPort_ = graph_->listeningPort(60);
    const fs::path data = paths_.out / "service";
    // A short push hold, so the service's stop does not wait long for a held poll.
    service_ = std::make_unique<ChildProcess>(ChildProcess::Start{
        paths_.server,
        {"--listen", "127.0.0.1:0", "--db",
         paths_.database.empty() ? "sqlite:" + (data / "veltrino.sqlite").string() : paths_.database,
         "--graph-base", "http://127.0.0.1:" + std::to_string(graphPort_) + "/", "--billing-sandbox-key",
         (data / "billing-sandbox.key").string(), "--push-hold", "5"},
        {},
        paths_.out,
        logs_ / "server.log"});
    servicePort_ = service_->listeningPort(60);
}

// Keeps a pointer to the caller's player for awaitState, so the player must stay alive and in
// place for as long as the run waits on it.
void DemoRun::start(DemoPlayer& player) {
    players_.push_back(&player);
    const fs::path profile = paths_.out / "profiles" / player.tag;
    player.process = std::make_unique<ChildProcess>(
        ChildProcess::Start{paths_.game,
                            {"--offscreen", "--profile-dir", profile.string(), "--script",
                             (paths_.scripts / player.script).string(), "--seed", std::to_string(player.seed),
                             "--gateway", serviceBase() + "/serverService/gateway.php/", "--graph-base",
                             "http://127.0.0.1:" + std::to_string(graphPort_) + "/",
                             // No ad network: an ad some other run serves on the default port would
                             // cover the screens the scripts tap.
                             "--ad-network-base", ""},
                            {{"SDL_AUDIODRIVER", "dummy"},
                             {"PATH", browser_.string() + ":" + std::getenv("PATH")},
                             {kLoginVariable, player.socialLogin},
                             {kPasswordVariable, kSocialPassword}},
                            shots_,
                            logs_ / (player.tag + ".log")});
}

std::string DemoRun::programFailure(DemoPlayer& player, int exitCode) const {
    return player.tag + "'s program ended (exit " + std::to_string(exitCode) + "); the end of " +
           (logs_ / (player.tag + ".log")).string() + ":\n" + tailOf(logs_ / (player.tag + ".log"), 4);
}

// The file is looked for before the exit code, so a program that saved its shot and has already
// ended still passes. The limit counts from this call, not from the program's start.
void DemoRun::awaitShot(DemoPlayer& player, const std::string& file, double limitSeconds) {
    const auto began = std::chrono::steady_clock::now();
    while (!fs::exists(shots_ / file)) {
        if (const auto ended = player.process->exitCode())
            throw StepFailed("no " + file + " before " + programFailure(player, *ended));
        if (secondsSince(began) > limitSeconds)
            throw StepFailed(player.tag + " saved no " + file + " within " + seconds(limitSeconds));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void DemoRun::awaitEnd(DemoPlayer& player, double limitSeconds) {
    const auto began = std::chrono::steady_clock::now();
    while (!player.process->exitCode()) {
        if (secondsSince(began) > limitSeconds)
            throw StepFailed(player.tag + "'s program still runs after " + seconds(limitSeconds));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (const int code = *player.process->exitCode(); code != 0)
        throw StepFailed(programFailure(player, code));
}

// A player that ended with 0 does not stop the wait, since the state may still arrive through
// another one. An exception from reached itself passes straight to the caller.
void DemoRun::awaitState(const std::string& what, const std::function<bool()>& reached, double limitSeconds) {
    const auto began = std::chrono::steady_clock::now();
    while (!reached()) {
        for (DemoPlayer* player : players_) {
            // A script that ran to its end is done; one that failed ends its program otherwise.
            if (const auto ended = player->process->exitCode(); ended && *ended != 0)
                throw StepFailed("the service holds no " + what + " before " +
                                 programFailure(*player, *ended));
        }
        if (secondsSince(began) > limitSeconds)
            throw StepFailed("the service holds no " + what + " after " + seconds(limitSeconds));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The index page is written after a failure too, so the shots taken up to then can be looked
// through. If step 5 of 7 fails, steps 6 and 7 are skipped and the summary names step 5.
int DemoRun::finish() {
    writeShotIndex(shots_, "Veltrino demo game");
    const std::string index = (shots_ / "index.html").string();
    if (failed_.empty()) {
        std::cout << "demo-game: all " << steps_ << " steps passed in " << seconds(secondsSince(started_))
                  << "; screenshots: " << index << std::endl;
        return 0;
    }
    std::cout << "demo-game: FAILED at step " << steps_ << " (" << failed_ << ") after "
              << seconds(secondsSince(started_)) << "; screenshots so far: " << index
              << "; logs: " << logs_.string() << std::endl;
    return 1;
}

int browse(const std::string& url) {
    const char* login = std::getenv(kLoginVariable);
    const char* password = std::getenv(kPasswordVariable);
    if (login == nullptr || password == nullptr) {
        std::cerr << "browse: " << kLoginVariable << " and " << kPasswordVariable << " must be set\n";
        // Differs from the 1 that finish returns for a failed run.
        return 2;
    }
    app::testing::SignInBrowser browser(login, password);
    browser.openUrl(url);
    return 0;  // the browser's tab ends with it
}

}  // namespace veltrino::e2e
