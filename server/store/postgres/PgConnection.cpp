#include "server/store/postgres/PgConnection.h"

#include <libpq-fe.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace veltrino::server {

namespace {

std::string trimmed(const char* message) {
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Defaults the operator's connection text may override: no call waits long on a dead server or
// network, so a request gets a fault within its deadline instead of hanging.
constexpr std::array<std::pair<const char*, const char*>, 6> kDefaults{{
    {"connect_timeout", "5"},
    {"keepalives_idle", "10"},
    {"keepalives_interval", "5"},
    {"keepalives_count", "2"},
    {"tcp_user_timeout", "10000"},
    {"application_name", "veltrino-server"},
}};

// A unit of work is a few short statements; one stuck longer than this is ended with an error.
constexpr const char* kSessionSettings =
    "SET statement_timeout = '10s'; SET idle_in_transaction_session_timeout = '60s'";

}  // namespace

PgConnection::PgConnection(const std::string& conninfo) {
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (const auto& [key, value] : kDefaults) {
        keys.push_back(key);
        values.push_back(value);
    }
    // The operator's text comes last, as dbname, so libpq expands it and its values win.
    keys.push_back("dbname");
    values.push_back(conninfo.c_str());
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = PQconnectdbParams(keys.data(), values.data(), 1);
    if (conn_ == nullptr) throw PgError("out of memory", "");
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string message = trimmed(PQerrorMessage(conn_));
        PQfinish(conn_);
        conn_ = nullptr;
        throw PgError("cannot connect: " + message, "");
    }
    try {
        exec(kSessionSettings);
    } catch (...) {
        PQfinish(conn_);
        conn_ = nullptr;
        throw;
    }
}

PgConnection::~PgConnection() { PQfinish(conn_); }

bool PgConnection::usable() const { return PQstatus(conn_) == CONNECTION_OK; }

void PgConnection::check(pg_result* result, const char* what) {
    const std::unique_ptr<PGresult, decltype(&PQclear)> owned(result, &PQclear);
    const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // Only the primary message: the detail of a broken constraint quotes the row's values (a
    // purchase token in a ledger key, say), and this text goes to the log.
    const char* primary = result != nullptr ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* message = primary != nullptr ? primary : PQerrorMessage(conn_);
    throw PgError(std::string(what) + ": " + trimmed(message), state != nullptr ? state : "");
}

void PgConnection::exec(const std::string& sql) {
    check(PQexec(conn_, sql.c_str()), "database command failed");
}

}  // namespace veltrino::server
