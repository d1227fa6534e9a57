// veltrino-notify: desktop notifications of the game's push notes while the game is closed or in the
// background, for every profile signed in on this machine. Run at log-in (see the README).
#include <glib-unix.h>
#include <glib.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/helpers/store/GameLock.h"
#include "app/helpers/store/ProfileDir.h"
#include "notify/LibnotifyDesktop.h"
#include "notify/Notifier.h"
#include "notify/SignedInProfiles.h"
#include "program/desktop/CurlHttpClient.h"

namespace {

using namespace veltrino;
namespace fs = std::filesystem;

// HTTP replies are polled and the notifier is ticked only on this beat, five times a second.
constexpr guint kTickMillis = 200;

struct Options {
    std::vector<fs::path> profileFolders;
    std::string game;
    std::vector<std::string> gameArguments;
};

// The game in the same folder as this program, else the one of the build tree beside it, else PATH's.
std::string defaultGame() {
    std::error_code error;
    // Linux keeps this link to the running binary, so the search depends neither on the working
    // directory nor on argv[0].
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (const fs::path& candidate :
             {self.parent_path() / "veltrino", self.parent_path() / "../program/veltrino"}) {
            if (fs::is_regular_file(candidate, error)) return fs::weakly_canonical(candidate, error).string();
        }
    }
    // A bare name without a slash, which G_SPAWN_SEARCH_PATH in openGame() looks up in PATH.
    return "veltrino";
}

void openGame(const Options& options, const fs::path& profile) {
    std::vector<std::string> words{options.game};
    words.insert(words.end(), options.gameArguments.begin(), options.gameArguments.end());
    words.emplace_back("--profile-dir");
    words.push_back(profile.string());
    // argv borrows the characters held by words, so words must neither change nor go away before
    // the spawn call returns. The null at the end marks where the list stops.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    GError* error = nullptr;
    // Reaped by GLib; the game signs in by itself and opens on its games list.
    if (g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                      &error) == FALSE) {
        // A failed start is only reported: the notifier keeps running. GLib leaves the error to
        // the caller to free.
        std::cerr << "veltrino-notify: cannot start " << options.game << ": " << error->message << '\n';
        g_error_free(error);
    }
}

// GLib calls this from the main loop and not inside the signal handler, so ordinary calls are
// allowed here. Returning G_SOURCE_REMOVE drops the source, so it fires once.
gboolean quit(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

int run(const Options& options) {
    app::CurlHttpClient http;
    notify::LibnotifyDesktop desktop;
    // The callbacks refer to options, and the timer below gets a bare pointer to tick. Both stay
    // valid because g_main_loop_run() does not return until quit() ends the loop.
    notify::Notifier notifier({http, desktop,
                               [&] { return notify::signedInProfiles(options.profileFolders); },
                               [](const fs::path& folder) { return app::GameLock::look(folder); },
                               [&](const fs::path& folder) { openGame(options, folder); }});
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    struct Tick {
        app::CurlHttpClient& http;
        notify::Notifier& notifier;
        // A steady clock, so setting the system time neither jumps nor reverses the seconds given
        // to tick().
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    } tick{http, notifier};
    g_timeout_add(
        kTickMillis,
        [](gpointer data) -> gboolean {
            auto& t = *static_cast<Tick*>(data);
            // Polled before the notifier ticks, so what the poll brings in counts in the same beat
            // and not 200 ms later.
            t.http.poll();
            t.notifier.tick(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t.start).count());
            return G_SOURCE_CONTINUE;
        },
        &tick);
    g_unix_signal_add(SIGTERM, quit, loop);
    g_unix_signal_add(SIGINT, quit, loop);
    std::cout << "veltrino-notify: listening for " << options.profileFolders.size() << " profile folder(s)"
              << std::endl;
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli("Desktop notifications of Veltrino's push notes while the game is closed",
                 "veltrino-notify");
    cli.add_option(
        "--profile-dir", options.profileFolders,
        "a folder of profiles to watch: it and the folders in it (repeatable; default: the game's)");
    cli.add_option("--game", options.game, "the game program a click opens (default: the one beside this)");
    // Without extra arguments each flag takes one value, so two game arguments need it twice:
    // --game-arg a --game-arg b gives a, b.
    cli.add_option("--game-arg", options.gameArguments,
                   "an argument for the game, e.g. its --gateway (repeatable)")
        ->allow_extra_args(false);
    // The macro returns from main() by itself on --help or a bad option, so nothing below runs
    // then.
    CLI11_PARSE(cli, argc, argv);
    // Filled in after parsing and only when empty, so a given --profile-dir replaces the default
    // folder and does not add to it.
    if (options.profileFolders.empty()) options.profileFolders.push_back(app::defaultProfileDir());
    if (options.game.empty()) options.game = defaultGame();
    try {
        return run(options);
    } catch (const std::exception& error) {
        std::cerr << "veltrino-notify: " << error.what() << '\n';
        return 1;
    }
}
