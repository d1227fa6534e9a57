#pragma once

#include <string>

#include "server/store/StoreError.h"

struct pg_conn;
struct pg_result;

namespace veltrino::server {

// A failed PostgreSQL call. sqlstate is the five-character SQLSTATE code, empty when the
// connection itself failed (then the connection is unusable and is opened afresh next time).
class PgError : public StoreError {
public:
    PgError(const std::string& message, std::string sqlstate)
        : StoreError(message), sqlstate_(std::move(sqlstate)) {}

    const std::string& sqlstate() const { return sqlstate_; }
    // Another transaction got in the way (serialization failure, deadlock): running the unit of
    // work again from the start is safe and will usually succeed.
    bool conflict() const { return sqlstate_ == "40001" || sqlstate_ == "40P01"; }

private:
    std::string sqlstate_;
};

// One libpq connection. Not thread-safe: the pool hands it to one unit of work at a time.
class PgConnection {
public:
    // conninfo is a libpq connection string or URI. Throws PgError when it cannot connect.
    explicit PgConnection(const std::string& conninfo);
    ~PgConnection();

    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs commands without parameters or rows (BEGIN, COMMIT, SET ...); throws PgError.
    void exec(const std::string& sql);
    // Whether the link to the server still stands (false after a restart or a network failure).
    bool usable() const;

    pg_conn* handle() { return conn_; }

    // Throws the error a finished call reported, if any; takes ownership of result either way.
    void check(pg_result* result, const char* what);

private:
    pg_conn* conn_ = nullptr;
};

}  // namespace veltrino::server
