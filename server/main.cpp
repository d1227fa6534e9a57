// veltrino-server: the game service. Opens the store, wires the service behind the remoting
// gateway and serves HTTP until SIGTERM or SIGINT.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <variant>

#include <malloc.h>
#include <sodium.h>

#include "net/ListenAddress.h"
#include "server/auth/SecretFile.h"
#include "server/auth/SessionManager.h"
#include "server/auth/Sodium.h"
#include "server/config/CommandLine.h"
#include "server/http/HttpServer.h"
#include "server/http/MetricsRoute.h"
#include "server/http/site/StaticSite.h"
#include "server/identity/GraphIdentityVerifier.h"
#include "server/logging/Log.h"
#include "server/logging/LogPushSender.h"
#include "server/metrics/CallMetrics.h"
#include "server/metrics/MetricsPage.h"
#include "server/metrics/StoreMetrics.h"
#include "server/push/PushRelay.h"
#include "server/relay/PgPushFanout.h"
#include "server/relay/PushRelayApi.h"
#include "server/remoting/MeteredBackend.h"
#include "server/remoting/RemotingGateway.h"
#include "server/remoting/ServiceBackend.h"
#include "server/service/GameService.h"
#include "server/store/postgres/ConnectionText.h"
#include "server/store/postgres/PostgresStore.h"
#include "server/store/sqlite/SqliteBackup.h"
#include "server/store/sqlite/SqliteStore.h"
#include "server/wallet/CoinApis.h"

namespace {

// Distinct exit codes let a script tell a database failure or failed backup (3) from a server that
// could not start (4); other failures caught here give 1.
constexpr int kExitDatabase = 3;
constexpr int kExitListen = 4;

// The relay's MAC key from --push-key, or a fresh one for this run only.
std::string pushRelayKey(const veltrino::server::ServerSettings& settings) {
    using namespace veltrino::server;
    // A key kept in a file stays the same across restarts and can be shared by several processes,
    // unlike the random one made below.
    if (!settings.pushKey.empty()) return loadOrCreateSecret(settings.pushKey, "push relay key");
    logLine(settings.postgres.empty()
                ? "no --push-key given: push registration ids are valid until this service stops"
                : "no --push-key given: push registration ids are valid on this process only, until it stops "
                  "(give every process the same key file)");
    // libsodium has to be initialised before its random generator is used.
    ensureSodium();
    std::string key(crypto_auth_KEYBYTES, '\0');
    randombytes_buf(key.data(), key.size());
    return key;
}

// Replies of a hundred KB and more are built and freed for every check-in. Left to the allocator's
// defaults each took a fresh mapping, and its page faults, and gave it back; kept in the heap they
// are reused. Free memory beyond 32 MiB still goes back to the system.
void keepLargeBuffersInTheHeap() {
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
}

// The store, with its part of the metrics page.
std::unique_ptr<veltrino::server::Store> openStore(const veltrino::server::ServerSettings& settings,
                                                   const veltrino::server::WallClock& clock,
                                                   veltrino::server::MetricsPage& metrics) {
    using namespace veltrino::server;
    if (!settings.postgres.empty()) {
        // A connection per worker up to a bound (a few processes must stay within the server's
        // connection limit), and one for the health check.
        constexpr int kMostPooled = 32;
        auto store = std::make_unique<PostgresStore>(PostgresSettings{
            settings.postgres, static_cast<std::size_t>(std::min(settings.workerThreads, kMostPooled)) + 1,
            std::chrono::seconds(5)});
        metrics.add([&pg = *store](MetricsText& out) { writePoolUse(out, pg.poolUse()); });
        return store;
    }
    const auto& path = settings.databasePath;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    auto store = std::make_unique<SqliteStore>(path.string(), clock);
    metrics.add([&lite = *store](MetricsText& out) { writeCommitBatches(out, lite.batchSizes()); });
    return store;
}

// Used in error and log lines, so PostgreSQL settings go through describeConnection instead of
// being printed as given.
std::string databaseName(const veltrino::server::ServerSettings& settings) {
    if (settings.postgres.empty()) return settings.databasePath.string();
    return veltrino::server::describeConnection(settings.postgres);
}

int backUp(const veltrino::server::ServerSettings& settings) {
    if (!settings.postgres.empty()) {
        std::cerr
            << "veltrino-server: backup copies a SQLite file; back up a PostgreSQL database with pg_dump\n";
        return kExitDatabase;
    }
    // Caught here rather than in main so that a failed copy exits with the database code instead
    // of 1.
    try {
        veltrino::server::backupSqlite(settings.databasePath.string(), settings.backupDestination.string());
    } catch (const std::exception& e) {
        std::cerr << "veltrino-server: " << e.what() << '\n';
        return kExitDatabase;
    }
    std::cout << "veltrino-server: copied " << settings.databasePath.string() << " to "
              << settings.backupDestination.string() << std::endl;
    return 0;
}

int serve(const veltrino::server::ServerSettings& settings) {
    using namespace veltrino::server;
    keepLargeBuffersInTheHeap();

    // The one time of day of the process: kept replies and sessions age by it.
    const WallClock clock = systemWallClock();
    MetricsPage metrics;
    std::unique_ptr<Store> store;
    try {
        store = openStore(settings, clock, metrics);
    } catch (const std::exception& e) {
        std::cerr << "veltrino-server: cannot open the database " << databaseName(settings) << ": "
                  << e.what() << '\n';
        return kExitDatabase;
    }

    SessionManager sessions(*store, settings.sessionLifetime, SessionManager::kRemembered, clock);
    // A slow Graph service holds only the sign-in workers, and each of those for this long at most.
    constexpr std::chrono::seconds kGraphTimeout{2};
    GraphIdentityVerifier identity(settings.graphBase, settings.facebookAppId, kGraphTimeout);
    if (settings.graphBase.empty()) {
        logLine(
            "no --graph-base given: Facebook access tokens cannot be checked, so no Facebook id is trusted");
    }
    std::unique_ptr<PushRelay> relay;
    try {
        relay =
            std::make_unique<PushRelay>(settings.pushSenderId, pushRelayKey(settings),
                                        PushRelay::Limits{std::chrono::seconds(settings.pushHoldSeconds)});
    } catch (const std::exception& e) {
        std::cerr << "veltrino-server: " << e.what() << '\n';
        return 1;
    }
    // Processes sharing a PostgreSQL database pass their notifications on to each other.
    std::optional<PgPushFanout> fanout;
    if (!settings.postgres.empty()) {
        fanout.emplace(settings.postgres, *relay);
        metrics.add([&link = *fanout](MetricsText& out) {
            out.family(
                "veltrino_push_fanout_up", "gauge",
                "1 while push notes pass between the processes on the database, 0 while that link is down.");
            out.sample("veltrino_push_fanout_up", link.listening() ? 1 : 0);
        });
    }
    LogPushSender push(fanout ? static_cast<PushSender&>(*fanout) : *relay);
    ServiceSettings serviceSettings{settings.androidVersion, settings.iosVersion, settings.exhibition};
    serviceSettings.passwordHashesAtOnce = settings.passwordHashes;
    // Other processes on a PostgreSQL database write without this one hearing of it in time.
    if (!settings.postgres.empty()) serviceSettings.checkInCacheBytes = 0;
    GameService service(*store, identity, push, serviceSettings);
    ServiceBackend backend(service, sessions);
    CallMetrics calls(service.methodNames(), {faultcode::kAll.begin(), faultcode::kAll.end()});
    MeteredBackend metered(backend, calls);
    RemotingGateway gateway(metered, settings.maxCallsPerPacket);
    CoinApis coins(*store, sessions, settings);

    std::optional<HttpServer> server;
    metrics.add([&](MetricsText& out) {
        calls.write(out);
        writeStoreState(out, *store);
        out.family("veltrino_open_connections", "gauge", "HTTP connections open now.");
        out.sample("veltrino_open_connections", static_cast<double>(server ? server->openConnections() : 0));
        out.family("veltrino_push_relay_subscribers", "gauge", "Devices holding a poll on the push relay.");
        out.sample("veltrino_push_relay_subscribers", static_cast<double>(relay->heldPolls()));
    });
    std::optional<StaticSite> site;
    if (!settings.webRoot.empty()) {
        try {
            site.emplace(settings.webRoot);
        } catch (const std::exception& e) {
            std::cerr << "veltrino-server: " << e.what() << '\n';
            return 1;
        }
        logLine("serving the files of " + settings.webRoot.string());
    }
    std::vector<ApiRoute> routes = coins.routes();
    routes.push_back(pushRelayRoute(*relay));
    if (settings.metrics) routes.push_back(metricsRoute(metrics));
    try {
        server.emplace(
            settings, gateway, [&store] { return store->healthy(); }, routes, site ? &*site : nullptr);
    } catch (const std::exception& e) {
        std::cerr << "veltrino-server: " << e.what() << '\n';
        return kExitListen;
    }

    // Tests and scripts read the real address (and port, when 0 was asked for) from this line.
    std::cout << "veltrino-server listening on http://" << veltrino::net::toString(server->address())
              << std::endl;
    logLine("database " + databaseName(settings));
    server->run();
    logLine("stopped");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = veltrino::server::readSettings(argc, argv, std::cout, std::cerr);
    // An int in place of settings means there is nothing to run, and its value becomes the exit
    // code.
    if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
    try {
        const auto& settings = std::get<veltrino::server::ServerSettings>(parsed);
        // Set before any work starts, so that the first log line already has the chosen format.
        if (settings.jsonLogs) veltrino::server::setLogFormat(veltrino::server::LogFormat::JsonLines);
        // A backup destination selects the copy, and the process then exits without serving.
        return settings.backupDestination.empty() ? serve(settings) : backUp(settings);
    } catch (const std::exception& e) {
        std::cerr << "veltrino-server: " << e.what() << '\n';
        return 1;
    }
}
