#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace veltrino::server {

class SqliteStatementCache;

// One prepared statement. Values are bound, and columns read, left to right: each bind or read
// takes the next position, so a row maps onto a struct in field order. Failures throw StoreError.
class SqliteStatement {
public:
    // Prepared for this one use (schema set-up).
    SqliteStatement(sqlite3* db, std::string_view sql);
    // Taken from the connection's cache and given back when done.
    SqliteStatement(SqliteStatementCache& cache, std::string_view sql);
    ~SqliteStatement();

    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bindInt(std::int64_t value);
    SqliteStatement& bindBool(bool value);
    SqliteStatement& bindText(std::string_view value);
    SqliteStatement& bindBlob(std::string_view bytes);
    SqliteStatement& bindOptionalInt(const std::optional<std::int64_t>& value);
    SqliteStatement& bindOptionalText(const std::optional<std::string>& value);
    SqliteStatement& bindTextOrNull(std::string_view value);  // empty text as NULL (for unique keys)

    // Moves to the next row: true when one is ready to read, false when there are no more.
    bool step();
    // Runs a statement that returns no rows; answers the number of rows it changed.
    int run();

    std::int64_t readInt();
    bool readBool();
    std::string readText();  // NULL reads as empty
    std::string readBlob();
    std::optional<std::int64_t> readOptionalInt();
    std::optional<std::string> readOptionalText();

private:
    void checkBind(int rc);

    sqlite3* db_;
    SqliteStatementCache* cache_ = nullptr;
    std::string sql_;  // the cache's key
    sqlite3_stmt* stmt_ = nullptr;
    int bindIndex_ = 0;
    int column_ = 0;
};

}  // namespace veltrino::server
