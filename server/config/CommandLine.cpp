/*
 * Turns the command line and an optional settings file into one ServerSettings value, or into an
 * exit code when the program should stop. Most options write straight into the settings object, so
 * its defaults hold for whatever is not given. Values whose settings type the parser is not asked
 * to read (address, durations, database, log format) go through plain locals, converted after a
 * successful parse. Help, parse errors and malformed addresses all leave through the two catch
 * blocks, so a caller gets settings only when every step succeeded.
 */
#include "server/config/CommandLine.h"

#include <CLI/CLI.hpp>
#include <stdexcept>
#include <string>

#include "net/ListenAddress.h"
#include "server/config/DatabaseLocation.h"

namespace veltrino::server {

std::variant<ServerSettings, int> readSettings(int argc, const char* const* argv, std::ostream& out,
                                               std::ostream& err) {
    ServerSettings settings;
    // The locals start from the defaults already in settings. They must be filled before the
    // options are registered, because capture_default_str takes the value shown in the help at
    // that moment. The default address is parsed back from this text too, so toString must produce
    // what parseListenAddress accepts.
    std::string listen = net::toString(settings.listen);
    std::string database;
    int idleSeconds = static_cast<int>(settings.limits.idleTimeout.count());
    int headerSeconds = static_cast<int>(settings.limits.headerTimeout.count());
    int drainSeconds = static_cast<int>(settings.drainTimeout.count());

    CLI::App app{"Veltrino game service: AMF remoting over HTTP with a SQLite or PostgreSQL store",
                 "veltrino-server"};
    // The empty default file name means no settings file is read unless --config names one.
    app.set_config("--config", "", "Settings file of key = value lines (same names as the options)");
    // A misspelt key in the settings file stops the start with an error instead of being silently
    // ignored.
    app.allow_config_extras(CLI::config_extras_mode::error);
    app.add_option("--listen", listen, "Address to listen on, host:port (port 0: any free port)")
        ->capture_default_str();
    // Bound to a local that stays empty when the option is absent, which selects the default path
    // after parsing.
    app.add_option("--db", database,
                   "Database, sqlite:PATH or a postgresql:// URI without the password (default: sqlite:" +
                       defaultDatabasePath().string() + ")");
    app.add_option("--android-version", settings.androidVersion, "Latest Android version number for checkIn")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    app.add_option("--ios-version", settings.iosVersion, "Latest iOS version number for checkIn")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--exhibition", settings.exhibition, "Allow the two demo accounts of the exhibition build");
    app.add_option("--graph-base", settings.graphBase,
                   "Base address of the Graph service that checks Facebook access tokens");
    app.add_option("--facebook-app-id", settings.facebookAppId,
                   "The game's Facebook app id: only access tokens issued to it sign in")
        ->capture_default_str();
    // The pointer is kept so that the sandbox option can exclude this one; giving both is a parse
    // error.
    CLI::Option* production = app.add_option(
        "--billing-public-key", settings.billingPublicKey,
        "Base64 Ed25519 public key that store receipts must verify against before coins are credited");
    // The sandbox hands out packs without payment: never beside the real store's key.
    app.add_option(
           "--billing-sandbox-key", settings.billingSandboxKey,
           "Serve the sandbox store, which hands out coin packs without payment, signing its receipts "
           "with the seed in this file (made when missing); not with --billing-public-key")
        ->excludes(production);
    app.add_option("--offer-wall-key", settings.offerWallKey,
                   "File with the secret the ad network signs its reward notices with, shared with it (made "
                   "when missing); without it no offer-wall reward is credited");
    app.add_option("--offer-wall-max-coins", settings.offerWallMaxCoins,
                   "Most coins one offer-wall reward notice may credit")
        ->capture_default_str()
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{1'000'000}));
    app.add_option("--push-sender-id", settings.pushSenderId,
                   "Sender id the push relay accepts registrations for")
        ->capture_default_str();
    app.add_option(
        "--push-key", settings.pushKey,
        "File with the push relay's key, so registration ids outlive a restart (made when missing)");
    app.add_option("--push-hold", settings.pushHoldSeconds, "Seconds a push poll waits for a notification")
        ->capture_default_str()
        ->check(CLI::Range(1, 300));
    app.add_option("--threads", settings.ioThreads, "I/O threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_option("--workers", settings.workerThreads, "Database worker threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_option(
           "--sign-in-workers", settings.signInThreads,
           "Threads for sign-ins (password hashing, the Graph check), apart from the database workers")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_option("--max-calls", settings.maxCallsPerPacket, "Calls one remoting packet may hold")
        ->capture_default_str()
        ->check(CLI::Range(1, 10000));
    // Bounds memory as well as load: the default 4 allows 256 MiB of hashing at once, the upper
    // limit 64 allows 4 GiB.
    app.add_option("--password-hashes", settings.passwordHashes,
                   "Password hashes computed at once (64 MiB each)")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    // Whole days for the option, hours in the settings: the default 720 hours shows as 30 and
    // becomes 24 * 30 = 720 again after parsing.
    int sessionDays = static_cast<int>(settings.sessionLifetime.count() / 24);
    app.add_option("--session-days", sessionDays, "Days a session may go unused before it ends")
        ->capture_default_str()
        ->check(CLI::Range(1, 3650));
    app.add_option("--max-connections", settings.limits.maxConnections, "Connections served at once")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    app.add_option("--header-timeout", headerSeconds,
                   "Seconds a connection has to send a complete request header, from its start or from the "
                   "first byte of its next request")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600));
    app.add_option("--idle-timeout", idleSeconds,
                   "Seconds a kept-alive connection may wait between requests, and a body or reply may take")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600));
    // Unlike the other timeouts this one may be 0, which closes the connections still open without
    // any wait once a stop begins.
    app.add_option("--drain-timeout", drainSeconds,
                   "Seconds after SIGTERM that replies in flight may take before the connections still open "
                   "are closed (work under way is finished either way)")
        ->capture_default_str()
        ->check(CLI::Range(0, 3600));

    // The check is case-sensitive, so "JSON" is refused rather than quietly treated as text.
    std::string logFormat = "text";
    app.add_option("--log-format", logFormat, "One line per event, as text or as JSON lines")
        ->capture_default_str()
        ->check(CLI::IsMember({"text", "json"}));
    // The exclamation mark makes --no-metrics store false in the same setting, the way to turn off
    // what is on by default.
    app.add_flag("--metrics,!--no-metrics", settings.metrics,
                 "Serve GET /metrics (call counts, latencies, connections, database use; nothing secret)")
        ->capture_default_str();

    app.add_option("--web-root", settings.webRoot,
                   "Serve the files of this folder (the built web game) on every path the service does not "
                   "answer itself, so the page and the gateway share one origin")
        ->check(CLI::ExistingDirectory);

    // Stays empty unless the backup subcommand is used; DEST is required only within that
    // subcommand.
    std::string backupTo;
    CLI::App* backup = app.add_subcommand(
        "backup", "Copy the SQLite database to DEST (safe while the service runs on it), then exit");
    backup->add_option("DEST", backupTo, "File to write the copy to (replaced when it exists)")->required();
    // Lets the main options follow the subcommand, as in "backup copy.sqlite --db
    // sqlite:game.sqlite": what backup does not know is handed to the parent parser.
    backup->fallthrough();

    try {
        // Throws for a help request as well as for bad input, so both end in the ParseError
        // handler.
        app.parse(argc, argv);
        settings.listen = net::parseListenAddress(listen);
        // Exactly one form is chosen: without --db the default SQLite path with an empty postgres,
        // otherwise whatever the text parses to. A non-empty postgres takes precedence over the
        // path.
        const DatabaseLocation location =
            database.empty() ? DatabaseLocation{defaultDatabasePath(), {}} : parseDatabaseLocation(database);
        settings.databasePath = location.sqlitePath;
        settings.postgres = location.postgres;
        settings.backupDestination = backupTo;
    } catch (const CLI::ParseError& e) {
        // Prints help to out with code 0, or the error to err with a non-zero code.
        return app.exit(e, out, err);
    } catch (const std::invalid_argument& e) {
        err << "veltrino-server: " << e.what() << '\n';
        // The address and database parsers run outside CLI11, so their failures are given the code
        // it uses for a value that fails a check.
        return static_cast<int>(CLI::ExitCodes::ValidationError);
    }
    settings.jsonLogs = logFormat == "json";
    // Reached only after a successful parse; the range checks have already bounded these numbers,
    // so 24 * 3650 = 87600 hours is the largest session lifetime and fits an int.
    settings.limits.idleTimeout = std::chrono::seconds(idleSeconds);
    settings.limits.headerTimeout = std::chrono::seconds(headerSeconds);
    settings.drainTimeout = std::chrono::seconds(drainSeconds);
    settings.sessionLifetime = std::chrono::hours(24 * sessionDays);
    return settings;
}

}  // namespace veltrino::server
