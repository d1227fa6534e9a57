#include "server/store/postgres/PostgresMigrations.h"

#include <array>
#include <string>

#include "server/store/postgres/PgConnection.h"
#include "server/store/postgres/PgStatement.h"

namespace veltrino::server {

namespace {

// The same tables as the SQLite file, in PostgreSQL's types: integers BIGINT, flags BOOLEAN,
// bytes BYTEA. Unique texts are NULL when empty; the *_key columns hold the lowercased form.
constexpr std::string_view kAccounts = R"sql(
CREATE TABLE accounts (
    uid BIGSERIAL PRIMARY KEY,
    username TEXT NOT NULL,
    username_key TEXT UNIQUE,
    email TEXT NOT NULL,
    email_key TEXT UNIQUE,
    password_hash TEXT NOT NULL,
    fbid TEXT UNIQUE,
    name TEXT NOT NULL,
    firstname TEXT NOT NULL,
    icon TEXT NOT NULL,
    android_push_ids TEXT NOT NULL,
    ios_push_ids TEXT NOT NULL,
    current_free_coins BIGINT,
    coin_regen_start_date TEXT,
    saw_coin_special BOOLEAN NOT NULL
);
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    uid BIGINT NOT NULL REFERENCES accounts (uid)
);
)sql";

constexpr std::string_view kGames = R"sql(
CREATE TABLE games (
    id BIGSERIAL PRIMARY KEY,
    p1uid BIGINT NOT NULL REFERENCES accounts (uid),
    p1username TEXT NOT NULL,
    p1fbid TEXT NOT NULL,
    p1name TEXT NOT NULL,
    p1firstname TEXT NOT NULL,
    p1icon TEXT NOT NULL,
    p1lives BIGINT NOT NULL,
    p1_stage_seen BIGINT NOT NULL,
    p2uid BIGINT NOT NULL,
    p2username TEXT NOT NULL,
    p2username_key TEXT,
    p2fbid TEXT NOT NULL,
    p2name TEXT NOT NULL,
    p2firstname TEXT NOT NULL,
    p2icon TEXT NOT NULL,
    p2lives BIGINT NOT NULL,
    p2_stage_seen BIGINT NOT NULL,
    game_stage BIGINT NOT NULL,
    current_max_beats BIGINT NOT NULL,
    beats_data BYTEA NOT NULL,
    last_turn_by_id BIGINT NOT NULL,
    winner_id BIGINT,
    claimed_prize BOOLEAN NOT NULL,
    random_game BOOLEAN NOT NULL,
    last_submitter_name TEXT NOT NULL
);
CREATE INDEX games_by_p1uid ON games (p1uid);
CREATE INDEX games_by_p2uid ON games (p2uid);
CREATE INDEX games_pending_by_fbid ON games (p2fbid) WHERE p2uid = 0;
CREATE INDEX games_pending_by_username ON games (p2username_key) WHERE p2uid = 0;
CREATE TABLE open_random_games (
    game_id BIGINT PRIMARY KEY REFERENCES games (id) ON DELETE CASCADE,
    creator_uid BIGINT NOT NULL REFERENCES accounts (uid)
);
)sql";

constexpr std::string_view kRequestReplies = R"sql(
CREATE TABLE request_replies (
    request_key TEXT PRIMARY KEY,
    reply BYTEA NOT NULL
);
)sql";

constexpr std::string_view kWallets = R"sql(
CREATE TABLE wallets (
    uid BIGINT PRIMARY KEY REFERENCES accounts (uid),
    balance BIGINT NOT NULL CHECK (balance >= 0)
);
CREATE TABLE wallet_ledger (
    id BIGSERIAL PRIMARY KEY,
    uid BIGINT NOT NULL REFERENCES accounts (uid),
    change BIGINT NOT NULL,
    balance_after BIGINT NOT NULL,
    idempotency_key TEXT NOT NULL UNIQUE,
    reason TEXT NOT NULL
);
CREATE INDEX wallet_ledger_by_uid ON wallet_ledger (uid);
)sql";

constexpr std::string_view kSandboxPurchases = R"sql(
CREATE TABLE sandbox_purchases (
    id BIGSERIAL PRIMARY KEY,
    purchase_token TEXT NOT NULL UNIQUE,
    uid BIGINT NOT NULL REFERENCES accounts (uid),
    product_id TEXT NOT NULL,
    receipt TEXT NOT NULL,
    signature TEXT NOT NULL,
    consumed BOOLEAN NOT NULL
);
CREATE INDEX sandbox_purchases_owned ON sandbox_purchases (uid) WHERE NOT consumed;
)sql";

constexpr std::string_view kRequestReplyAge = R"sql(
ALTER TABLE request_replies ADD COLUMN stored_at BIGINT NOT NULL DEFAULT 0;
UPDATE request_replies SET stored_at = EXTRACT(EPOCH FROM now())::BIGINT;
CREATE INDEX request_replies_by_age ON request_replies (stored_at);
)sql";

constexpr std::string_view kSessionUse = R"sql(
ALTER TABLE sessions ADD COLUMN used_at BIGINT NOT NULL DEFAULT 0;
UPDATE sessions SET used_at = EXTRACT(EPOCH FROM now())::BIGINT;
)sql";

// The same step numbers as the SQLite file's, so one version names one layout on either.
constexpr std::array kMigrations{
    Migration{1, kAccounts},         Migration{2, kGames},
    Migration{3, kRequestReplies},   Migration{4, kWallets},
    Migration{5, kSandboxPurchases}, Migration{6, kRequestReplyAge},
    Migration{7, kSessionUse},
};

// Any fixed number; only this program takes this lock.
constexpr std::string_view kMigrationLock = "SELECT pg_advisory_xact_lock(7236914501)";

}  // namespace

std::span<const Migration> postgresMigrations() { return kMigrations; }

void migratePostgres(PgConnection& connection, std::span<const Migration> migrations) {
    // One transaction: the lock is held until every step is in, and a failed step leaves nothing.
    connection.exec("BEGIN");
    try {
        connection.exec(std::string(kMigrationLock));
        connection.exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
        PgStatement query(connection, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
        query.step();
        const std::int64_t current = query.readInt();
        const int known = migrations.empty() ? 0 : migrations.back().version;
        if (current > known) {
            throw StoreError("database schema version " + std::to_string(current) +
                             " is newer than this program knows (" + std::to_string(known) +
                             "): run a newer veltrino-server");
        }
        for (const Migration& migration : migrations) {
            if (migration.version <= current) continue;
            try {
                connection.exec(std::string(migration.sql));
            } catch (const StoreError& error) {
                throw StoreError("schema step " + std::to_string(migration.version) +
                                 " failed: " + error.what());
            }
            PgStatement record(connection, "INSERT INTO schema_version (version) VALUES ($1)");
            record.bindInt(migration.version).run();
        }
        connection.exec("COMMIT");
    } catch (...) {
        if (connection.usable()) {
            try {
                connection.exec("ROLLBACK");
            } catch (const StoreError&) {
            }
        }
        throw;
    }
}

}  // namespace veltrino::server
