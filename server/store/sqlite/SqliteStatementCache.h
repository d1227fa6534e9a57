#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace veltrino::server {

// The prepared statements of one connection, kept by their SQL text and reused, so a call pays for
// binding and stepping only. Used under the connection's own lock.
class SqliteStatementCache {
public:
    explicit SqliteStatementCache(sqlite3* db) : db_(db) {}
    ~SqliteStatementCache();
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

    [[nodiscard]] sqlite3* db() const { return db_; }

    // A reset statement for this SQL: an idle one, or a newly prepared one when all are in use.
    sqlite3_stmt* take(std::string_view sql);
    // Back from use: reset, its bindings cleared, ready for the next take().
    void give(std::string_view sql, sqlite3_stmt* statement);

private:
    sqlite3* db_;
    std::map<std::string, std::vector<sqlite3_stmt*>, std::less<>> idle_;
};

}  // namespace veltrino::server
