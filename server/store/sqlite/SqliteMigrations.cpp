#include "server/store/sqlite/SqliteMigrations.h"

#include <array>

namespace veltrino::server {

namespace {

// Unique texts (username, e-mail, Facebook id) are NULL when empty, so any number of accounts may
// have none; the *_key columns hold the ASCII-lowercased form that uniqueness and lookups use.
constexpr std::string_view kAccounts = R"sql(
CREATE TABLE accounts (
    uid INTEGER PRIMARY KEY,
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
    current_free_coins INTEGER,
    coin_regen_start_date TEXT,
    saw_coin_special INTEGER NOT NULL
);
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    uid INTEGER NOT NULL REFERENCES accounts (uid)
);
)sql";

// p2uid is 0 while player 2 has no account; the partial indexes serve the check-in's search for
// games created for a Facebook id or username before its account existed.
constexpr std::string_view kGames = R"sql(
CREATE TABLE games (
    id INTEGER PRIMARY KEY,
    p1uid INTEGER NOT NULL REFERENCES accounts (uid),
    p1username TEXT NOT NULL,
    p1fbid TEXT NOT NULL,
    p1name TEXT NOT NULL,
    p1firstname TEXT NOT NULL,
    p1icon TEXT NOT NULL,
    p1lives INTEGER NOT NULL,
    p1_stage_seen INTEGER NOT NULL,
    p2uid INTEGER NOT NULL,
    p2username TEXT NOT NULL,
    p2username_key TEXT,
    p2fbid TEXT NOT NULL,
    p2name TEXT NOT NULL,
    p2firstname TEXT NOT NULL,
    p2icon TEXT NOT NULL,
    p2lives INTEGER NOT NULL,
    p2_stage_seen INTEGER NOT NULL,
    game_stage INTEGER NOT NULL,
    current_max_beats INTEGER NOT NULL,
    beats_data BLOB NOT NULL,
    last_turn_by_id INTEGER NOT NULL,
    winner_id INTEGER,
    claimed_prize INTEGER NOT NULL,
    random_game INTEGER NOT NULL,
    last_submitter_name TEXT NOT NULL
);
CREATE INDEX games_by_p1uid ON games (p1uid);
CREATE INDEX games_by_p2uid ON games (p2uid);
CREATE INDEX games_pending_by_fbid ON games (p2fbid) WHERE p2uid = 0;
CREATE INDEX games_pending_by_username ON games (p2username_key) WHERE p2uid = 0;
CREATE TABLE open_random_games (
    game_id INTEGER PRIMARY KEY REFERENCES games (id) ON DELETE CASCADE,
    creator_uid INTEGER NOT NULL REFERENCES accounts (uid)
);
)sql";

constexpr std::string_view kRequestReplies = R"sql(
CREATE TABLE request_replies (
    request_key TEXT PRIMARY KEY,
    reply BLOB NOT NULL
);
)sql";

// The balance is a running total of the ledger, kept beside it so a spend checks one row; the
// CHECK is the last guard against a negative balance.
constexpr std::string_view kWallets = R"sql(
CREATE TABLE wallets (
    uid INTEGER PRIMARY KEY REFERENCES accounts (uid),
    balance INTEGER NOT NULL CHECK (balance >= 0)
);
CREATE TABLE wallet_ledger (
    id INTEGER PRIMARY KEY,
    uid INTEGER NOT NULL REFERENCES accounts (uid),
    change INTEGER NOT NULL,
    balance_after INTEGER NOT NULL,
    idempotency_key TEXT NOT NULL UNIQUE,
    reason TEXT NOT NULL
);
CREATE INDEX wallet_ledger_by_uid ON wallet_ledger (uid);
)sql";

constexpr std::string_view kSandboxPurchases = R"sql(
CREATE TABLE sandbox_purchases (
    id INTEGER PRIMARY KEY,
    purchase_token TEXT NOT NULL UNIQUE,
    uid INTEGER NOT NULL REFERENCES accounts (uid),
    product_id TEXT NOT NULL,
    receipt TEXT NOT NULL,
    signature TEXT NOT NULL,
    consumed INTEGER NOT NULL
);
CREATE INDEX sandbox_purchases_owned ON sandbox_purchases (uid) WHERE consumed = 0;
)sql";

// Replies are kept only as long as a client may still resend their request, so each gets its time
// (seconds since the epoch); the ones already stored count from this step.
constexpr std::string_view kRequestReplyAge = R"sql(
ALTER TABLE request_replies ADD COLUMN stored_at INTEGER NOT NULL DEFAULT 0;
UPDATE request_replies SET stored_at = CAST(strftime('%s', 'now') AS INTEGER);
CREATE INDEX request_replies_by_age ON request_replies (stored_at);
)sql";

// Sessions end after a time unused, so each has the time it was last used; the ones already stored
// count from this step.
constexpr std::string_view kSessionUse = R"sql(
ALTER TABLE sessions ADD COLUMN used_at INTEGER NOT NULL DEFAULT 0;
UPDATE sessions SET used_at = CAST(strftime('%s', 'now') AS INTEGER);
)sql";

constexpr std::array kMigrations{
    Migration{1, kAccounts},         Migration{2, kGames},
    Migration{3, kRequestReplies},   Migration{4, kWallets},
    Migration{5, kSandboxPurchases}, Migration{6, kRequestReplyAge},
    Migration{7, kSessionUse},
};

}  // namespace

std::span<const Migration> sqliteMigrations() { return kMigrations; }

}  // namespace veltrino::server
