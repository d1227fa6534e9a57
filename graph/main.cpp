// veltrino-graph: a local stand-in for the outside social service, so that Facebook sign-in,
// friends, pictures and feed posts work on one machine. Serves until SIGTERM or SIGINT.
#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>
#include <optional>

#include "graph/Directory.h"
#include "graph/GraphApi.h"
#include "graph/GraphServer.h"
#include "graph/StateFile.h"
#include "net/ListenAddress.h"

namespace {

// Exit statuses that tell a script which step failed: 2 for the people or state file, 4 for the
// listen address. Exceptions from elsewhere in serve() end in 1.
constexpr int kExitBadFile = 2;
constexpr int kExitListen = 4;

struct Options {
    std::string listen = "127.0.0.1:8090";
    std::string peopleFile;
    std::string stateFile;
    veltrino::graph::GraphSettings api{"", "veltrino", {}};
    // 60 days, which is 5184000 seconds.
    long long tokenLifetime = 60LL * 24 * 3600;
};

// Builds the parts in the order they depend on each other and then blocks in run(). Locals are
// destroyed in reverse, so the server goes first, then the API, and only then the state, feed and
// grants that they refer to.
int serve(const Options& options) {
    using namespace veltrino;
    const graph::Clock clock = [] { return std::chrono::system_clock::now(); };
    graph::Grants grants(clock, std::chrono::seconds(options.tokenLifetime));
    graph::Feed feed;
    // Stays empty without --state. A StateFile can be neither copied nor moved, so it is built in
    // place.
    std::optional<graph::StateFile> state;
    graph::Directory directory;
    try {
        directory =
            options.peopleFile.empty() ? graph::defaultDirectory() : graph::loadDirectory(options.peopleFile);
        if (!options.stateFile.empty()) {
            state.emplace(options.stateFile);
            state->open(grants, feed);
        }
    } catch (const std::exception& e) {
        std::cerr << "veltrino-graph: " << e.what() << '\n';
        return kExitBadFile;
    }
    graph::GraphApi api(std::move(directory), grants, feed, options.api, clock);
    // Set only after open() has restored the old state, as appending needs the open file.
    if (state) {
        api.changed = [&](const graph::StateChange& change) {
            // A change that cannot be written is reported and goes no further: the error does not
            // reach the API, and the service keeps running with what it has in memory.
            try {
                // The change names tokens only; each entry is read from grants now, so the line
                // holds the token's present state.
                for (const std::string& token : change.tokens)
                    state->appendToken(token, grants.tokens().at(token));
                if (change.post != nullptr) state->appendPost(*change.post);
            } catch (const std::exception& e) {
                std::cerr << "veltrino-graph: " << e.what() << '\n';
            }
        };
    }
    // An optional, so that construction can fail inside the try block while the server lives on
    // after it.
    std::optional<graph::GraphServer> http;
    try {
        // Both a malformed address and one that cannot be bound throw here, so both give the same
        // exit status.
        http.emplace(net::parseListenAddress(options.listen), api);
    } catch (const std::exception& e) {
        std::cerr << "veltrino-graph: " << e.what() << '\n';
        return kExitListen;
    }
    // Tests and scripts read the real address from this line.
    std::cout << "veltrino-graph listening on http://" << net::toString(http->address()) << std::endl;
    http->run();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"veltrino-graph: a local social service for Veltrino (sign-in, friends, pictures, feed)"};
    app.add_option("--listen", options.listen, "HOST:PORT to serve on (port 0: any free port)")
        ->capture_default_str();
    app.add_option("--people", options.peopleFile,
                   "JSON file of people and friendships (default: a built-in dozen)")
        ->check(CLI::ExistingFile);
    // Not checked for existence, unlike --people: on the first run the file is not there yet and
    // open() creates it.
    app.add_option("--state", options.stateFile,
                   "file keeping tokens and posts across restarts (default: none)");
    app.add_option("--app-id", options.api.appId, "the only app id accepted (default: any)");
    app.add_option("--password", options.api.password, "the password every person signs in with")
        ->capture_default_str();
    app.add_option("--token-lifetime", options.tokenLifetime, "seconds an access token stays valid")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option(
           "--web-origin", options.api.webOrigins,
           "origin of a web game page (scheme://host:port), which the sign-in may redirect to and whose "
           "pages may call the API; may be given more than once")
        ->check(CLI::Validator(
            [](std::string& origin) -> std::string {
                const auto scheme = origin.find("://");
                const bool web = origin.starts_with("http://") || origin.starts_with("https://");
                if (!web || origin.find_first_of("/?#", scheme + 3) != std::string::npos ||
                    origin.size() == scheme + 3)
                    return "an origin is scheme://host[:port], without a path: " + origin;
                // For CLI11 an empty string means the value is valid; other text is the error
                // shown to the user.
                return {};
            },
            "ORIGIN"));
    // The macro returns from main on a parse error and also after --help, so nothing is served
    // then.
    CLI11_PARSE(app, argc, argv);
    try {
        return serve(options);
    } catch (const std::exception& e) {
        std::cerr << "veltrino-graph: " << e.what() << '\n';
        return 1;
    }
}
