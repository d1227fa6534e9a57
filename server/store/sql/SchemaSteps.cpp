#include "server/store/sql/SchemaSteps.h"

#include <array>

namespace veltrino::server {

namespace {

// Unique texts (username, e-mail, Facebook id) are NULL when empty, so any number of accounts may
// have none; the *_key columns hold the ASCII-lowercased form that uniqueness and lookups use.
constexpr std::string_view kAccounts = R"sql(
CREATE TABLE accounts (
    uid {key},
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
    current_free_coins {int},
    coin_regen_start_date TEXT,
    saw_coin_special {flag} NOT NULL
);
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    uid {int} NOT NULL REFERENCES accounts (uid)
);
)sql";

// p2uid is 0 while player 2 has no account; the partial indexes serve the check-in's search for
// games created for a Facebook id or username before its account existed.
constexpr std::string_view kGames = R"sql(
CREATE TABLE games (
    id {key},
    p1uid {int} NOT NULL REFERENCES accounts (uid),
    p1username TEXT NOT NULL,
    p1fbid TEXT NOT NULL,
    p1name TEXT NOT NULL,
    p1firstname TEXT NOT NULL,
    p1icon TEXT NOT NULL,
    p1lives {int} NOT NULL,
    p1_stage_seen {int} NOT NULL,
    p2uid {int} NOT NULL,
    p2username TEXT NOT NULL,
    p2username_key TEXT,
    p2fbid TEXT NOT NULL,
    p2name TEXT NOT NULL,
    p2firstname TEXT NOT NULL,
    p2icon TEXT NOT NULL,
    p2lives {int} NOT NULL,
    p2_stage_seen {int} NOT NULL,
    game_stage {int} NOT NULL,
    current_max_beats {int} NOT NULL,
    beats_data {bytes} NOT NULL,
    last_turn_by_id {int} NOT NULL,
    winner_id {int},
    claimed_prize {flag} NOT NULL,
    random_game {flag} NOT NULL,
    last_submitter_name TEXT NOT NULL
);
CREATE INDEX games_by_p1uid ON games (p1uid);
CREATE INDEX games_by_p2uid ON games (p2uid);
CREATE INDEX games_pending_by_fbid ON games (p2fbid) WHERE p2uid = 0;
CREATE INDEX games_pending_by_username ON games (p2username_key) WHERE p2uid = 0;
CREATE TABLE open_random_games (
    game_id {int} PRIMARY KEY REFERENCES games (id) ON DELETE CASCADE,
    creator_uid {int} NOT NULL REFERENCES accounts (uid)
);
)sql";

constexpr std::string_view kRequestReplies = R"sql(
CREATE TABLE request_replies (
    request_key TEXT PRIMARY KEY,
    reply {bytes} NOT NULL
);
)sql";

// The balance is a running total of the ledger, kept beside it so a spend checks one row; the
// CHECK is the last guard against a negative balance.
constexpr std::string_view kWallets = R"sql(
CREATE TABLE wallets (
    uid {int} PRIMARY KEY REFERENCES accounts (uid),
    balance {int} NOT NULL CHECK (balance >= 0)
);
CREATE TABLE wallet_ledger (
    id {key},
    uid {int} NOT NULL REFERENCES accounts (uid),
    change {int} NOT NULL,
    balance_after {int} NOT NULL,
    idempotency_key TEXT NOT NULL UNIQUE,
    reason TEXT NOT NULL
);
CREATE INDEX wallet_ledger_by_uid ON wallet_ledger (uid);
)sql";

constexpr std::string_view kSandboxPurchases = R"sql(
CREATE TABLE sandbox_purchases (
    id {key},
    purchase_token TEXT NOT NULL UNIQUE,
    uid {int} NOT NULL REFERENCES accounts (uid),
    product_id TEXT NOT NULL,
    receipt TEXT NOT NULL,
    signature TEXT NOT NULL,
    consumed {flag} NOT NULL
);
CREATE INDEX sandbox_purchases_owned ON sandbox_purchases (uid) WHERE {not consumed};
)sql";

// Replies are kept only as long as a client may still resend their request, so each gets its time
// (seconds since the epoch); the ones already stored count from this step.
constexpr std::string_view kRequestReplyAge = R"sql(
ALTER TABLE request_replies ADD COLUMN stored_at {int} NOT NULL DEFAULT 0;
UPDATE request_replies SET stored_at = {now};
CREATE INDEX request_replies_by_age ON request_replies (stored_at);
)sql";

// Sessions end after a time unused, so each has the time it was last used; the ones already stored
// count from this step.
constexpr std::string_view kSessionUse = R"sql(
ALTER TABLE sessions ADD COLUMN used_at {int} NOT NULL DEFAULT 0;
UPDATE sessions SET used_at = {now};
)sql";

constexpr std::array kSteps{
    Migration{1, kAccounts},         Migration{2, kGames},
    Migration{3, kRequestReplies},   Migration{4, kWallets},
    Migration{5, kSandboxPurchases}, Migration{6, kRequestReplyAge},
    Migration{7, kSessionUse},
};

}  // namespace

SchemaSteps::SchemaSteps(const SqlDialect& dialect) {
    texts_.reserve(kSteps.size());
    for (const Migration& step : kSteps) {
        texts_.push_back(inDialect(step.sql, dialect));
        steps_.push_back(Migration{step.version, texts_.back()});
    }
}

}  // namespace veltrino::server
