/*
 * Wraps one sqlite3_stmt, either prepared for a single use or borrowed from the connection's
 * cache, and finalizes it or gives it back at the end. Binding advances one counter and reading
 * another, so values are bound first, then a row is stepped to and its columns read in select
 * order. Failures to prepare, bind or step become StoreError.
 */
#include "server/store/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <limits>

#include "server/store/StoreError.h"
#include "server/store/sqlite/SqliteStatementCache.h"

namespace veltrino::server {

namespace {

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw StoreError(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    // SQLite takes the length as an int, so a longer text is refused before the cast could change
    // its size.
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        fail(db_, "cannot prepare statement");
    }
}

// sql_ is a copy because the destructor needs the key after the caller's view may be gone.
SqliteStatement::SqliteStatement(SqliteStatementCache& cache, std::string_view sql)
    : db_(cache.db()), cache_(&cache), sql_(sql), stmt_(cache.take(sql)) {}

SqliteStatement::~SqliteStatement() {
    if (cache_ != nullptr) {
        // Giving back can allocate, and no exception may leave a destructor. The cache stores the
        // pointer as its last act, so after a throw it does not hold the statement and finalizing
        // here is the only release.
        try {
            cache_->give(sql_, stmt_);
            return;
        } catch (const std::exception&) {  // no room to keep it: let it go
        }
    }
    sqlite3_finalize(stmt_);
}

void SqliteStatement::checkBind(int rc) {
    if (rc != SQLITE_OK) fail(db_, "cannot bind value");
}

SqliteStatement& SqliteStatement::bindInt(std::int64_t value) {
    // Parameters count from 1, hence the increment before use; columns count from 0 and increment
    // after.
    checkBind(sqlite3_bind_int64(stmt_, ++bindIndex_, value));
    return *this;
}

SqliteStatement& SqliteStatement::bindBool(bool value) { return bindInt(value ? 1 : 0); }

SqliteStatement& SqliteStatement::bindText(std::string_view value) {
    // SQLITE_TRANSIENT has SQLite copy the bytes, so the view need only last for this call.
    checkBind(
        sqlite3_bind_text64(stmt_, ++bindIndex_, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(std::string_view bytes) {
    // A zero-length blob must still be a blob, not NULL: sqlite takes a null pointer as NULL.
    static const char kEmpty = 0;
    checkBind(sqlite3_bind_blob64(stmt_, ++bindIndex_, bytes.empty() ? &kEmpty : bytes.data(), bytes.size(),
                                  SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::bindOptionalInt(const std::optional<std::int64_t>& value) {
    if (value) return bindInt(*value);
    // An absent value still takes its position, or later binds would shift by one.
    checkBind(sqlite3_bind_null(stmt_, ++bindIndex_));
    return *this;
}

SqliteStatement& SqliteStatement::bindOptionalText(const std::optional<std::string>& value) {
    if (value) return bindText(*value);
    checkBind(sqlite3_bind_null(stmt_, ++bindIndex_));
    return *this;
}

// A unique column accepts many NULLs but only one empty text.
SqliteStatement& SqliteStatement::bindTextOrNull(std::string_view value) {
    if (!value.empty()) return bindText(value);
    checkBind(sqlite3_bind_null(stmt_, ++bindIndex_));
    return *this;
}

bool SqliteStatement::step() {
    column_ = 0;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, "statement failed");
}

int SqliteStatement::run() {
    while (step()) {
    }
    // Counts the connection's latest INSERT, UPDATE or DELETE, so after another kind of statement
    // it says nothing about that one.
    return sqlite3_changes(db_);
}

std::int64_t SqliteStatement::readInt() { return sqlite3_column_int64(stmt_, column_++); }

bool SqliteStatement::readBool() { return readInt() != 0; }

std::string SqliteStatement::readText() {
    const int column = column_++;
    const auto* text = sqlite3_column_text(stmt_, column);
    if (text == nullptr) return {};
    // The size is asked after the text, since fetching the text may convert the value and change
    // its length.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string SqliteStatement::readBlob() {
    const int column = column_++;
    const void* bytes = sqlite3_column_blob(stmt_, column);
    if (bytes == nullptr) return {};
    return std::string(static_cast<const char*>(bytes),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::optional<std::int64_t> SqliteStatement::readOptionalInt() {
    // NULL must be checked before reading, because readInt would turn it into 0.
    if (sqlite3_column_type(stmt_, column_) == SQLITE_NULL) {
        ++column_;
        return std::nullopt;
    }
    return readInt();
}

std::optional<std::string> SqliteStatement::readOptionalText() {
    if (sqlite3_column_type(stmt_, column_) == SQLITE_NULL) {
        ++column_;
        return std::nullopt;
    }
    return readText();
}

}  // namespace veltrino::server
