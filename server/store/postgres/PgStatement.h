#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pg_result;

namespace veltrino::server {

class PgConnection;

// One parameterised statement ($1, $2, ...) run on first step() or run(). Values are bound, and
// columns read, left to right like SqliteStatement, so the same row mapping serves both. Rows come
// back in binary form: integers are BIGINT, flags BOOLEAN, texts TEXT, bytes BYTEA.
class PgStatement {
public:
    PgStatement(PgConnection& connection, std::string_view sql);
    ~PgStatement();

    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    PgStatement& bindInt(std::int64_t value);
    PgStatement& bindBool(bool value);
    PgStatement& bindText(std::string_view value);
    PgStatement& bindBlob(std::string_view bytes);
    PgStatement& bindOptionalInt(const std::optional<std::int64_t>& value);
    PgStatement& bindOptionalText(const std::optional<std::string>& value);
    PgStatement& bindTextOrNull(std::string_view value);  // empty text as NULL (for unique keys)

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
    struct Parameter {
        std::optional<std::string> value;  // none: NULL
        bool binary = false;
    };
    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };

    void execute();
    PgStatement& bind(std::optional<std::string> value, bool binary);
    bool nullAt() const;
    std::string_view field();

    PgConnection& connection_;
    std::string sql_;
    std::vector<Parameter> parameters_;
    std::unique_ptr<pg_result, ResultDeleter> result_;
    int row_ = -1;
    int column_ = 0;
};

}  // namespace veltrino::server
