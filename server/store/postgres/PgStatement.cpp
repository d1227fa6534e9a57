/*
 * Sends one parameterised statement through libpq and reads its rows. Binding stores copies of the
 * values; the first step() or run() sends them together and keeps the whole result, which later
 * calls use without asking the server again. step() moves the row and resets the column, and each
 * read moves the column on.
 */
#include "server/store/postgres/PgStatement.h"

#include <libpq-fe.h>

#include <cstring>
#include <limits>

#include "server/store/postgres/PgConnection.h"

namespace veltrino::server {

void PgStatement::ResultDeleter::operator()(pg_result* result) const { PQclear(result); }

PgStatement::PgStatement(PgConnection& connection, std::string_view sql)
    : connection_(connection), sql_(sql) {}

PgStatement::~PgStatement() = default;

PgStatement& PgStatement::bind(std::optional<std::string> value, bool binary) {
    parameters_.push_back(Parameter{std::move(value), binary});
    return *this;
}

// Sent as digits, which the server parses into the type it infers; binary form would have to match
// that type's width.
PgStatement& PgStatement::bindInt(std::int64_t value) { return bind(std::to_string(value), false); }

PgStatement& PgStatement::bindBool(bool value) { return bind(value ? "t" : "f", false); }

// Texts go in binary form as well: their bytes are taken as they are, with no text escaping.
PgStatement& PgStatement::bindText(std::string_view value) { return bind(std::string(value), true); }

PgStatement& PgStatement::bindBlob(std::string_view bytes) { return bind(std::string(bytes), true); }

PgStatement& PgStatement::bindOptionalInt(const std::optional<std::int64_t>& value) {
    return value ? bindInt(*value) : bind(std::nullopt, false);
}

PgStatement& PgStatement::bindOptionalText(const std::optional<std::string>& value) {
    return value ? bindText(*value) : bind(std::nullopt, true);
}

PgStatement& PgStatement::bindTextOrNull(std::string_view value) {
    // A UNIQUE column accepts many NULLs but would refuse a second empty text.
    return value.empty() ? bind(std::nullopt, true) : bindText(value);
}

void PgStatement::execute() {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Parameter& parameter : parameters_) {
        if (parameter.value &&
            parameter.value->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            throw PgError("a value is too large for the database", "");
        }
        // An empty text still has a non-null pointer, so it stays distinct from NULL. The pointers
        // lead into parameters_, which must not change until the call returns.
        values.push_back(parameter.value ? parameter.value->data() : nullptr);
        lengths.push_back(parameter.value ? static_cast<int>(parameter.value->size()) : 0);
        formats.push_back(parameter.binary ? 1 : 0);
    }
    // The server infers the parameter types from the null list; the final 1 asks for the binary
    // rows that readInt() and readBool() decode.
    pg_result* result = PQexecParams(connection_.handle(), sql_.c_str(), static_cast<int>(values.size()),
                                     nullptr, values.data(), lengths.data(), formats.data(), 1);
    result_.reset(result);
    // check() owns what it is given; keep ours by handing it a result only on failure.
    if (result == nullptr ||
        (PQresultStatus(result) != PGRES_TUPLES_OK && PQresultStatus(result) != PGRES_COMMAND_OK)) {
        connection_.check(result_.release(), "statement failed");
    }
}

bool PgStatement::step() {
    if (!result_) execute();
    column_ = 0;
    ++row_;
    return row_ < PQntuples(result_.get());
}

int PgStatement::run() {
    if (!result_) execute();
    const char* changed = PQcmdTuples(result_.get());
    // The count comes as text: "3" for three updated rows, empty for a command such as CREATE
    // TABLE.
    return changed != nullptr && *changed != '\0' ? std::stoi(changed) : 0;
}

bool PgStatement::nullAt() const {
    // Also catches a read before the first step(), while row_ is still -1.
    if (row_ < 0 || row_ >= PQntuples(result_.get()) || column_ >= PQnfields(result_.get())) {
        throw PgError("read past the end of a row", "");
    }
    return PQgetisnull(result_.get(), row_, column_) != 0;
}

// The view points into result_, so readText() and readBlob() copy it. NULL and empty text look the
// same here.
std::string_view PgStatement::field() {
    const bool null = nullAt();
    const int column = column_++;
    if (null) return {};
    return {PQgetvalue(result_.get(), row_, column),
            static_cast<std::size_t>(PQgetlength(result_.get(), row_, column))};
}

std::int64_t PgStatement::readInt() {
    const std::string_view bytes = field();
    if (bytes.empty()) return 0;
    // Binary integers are big-endian, of the column's width.
    if (bytes.size() != 8 && bytes.size() != 4)
        throw PgError("an integer column is neither 4 nor 8 bytes", "");
    std::uint64_t value = 0;
    for (const char byte : bytes) value = (value << 8) | static_cast<unsigned char>(byte);
    // Going through 32 bits keeps the sign: FF FF FF FE reads as -2, not 4294967294.
    if (bytes.size() == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<std::int64_t>(value);
}

bool PgStatement::readBool() {
    const std::string_view bytes = field();
    return !bytes.empty() && bytes.front() != 0;
}

std::string PgStatement::readText() { return std::string(field()); }

std::string PgStatement::readBlob() { return std::string(field()); }

std::optional<std::int64_t> PgStatement::readOptionalInt() {
    if (nullAt()) {
        // nullAt() does not move the column, so a NULL must be passed over here.
        ++column_;
        return std::nullopt;
    }
    return readInt();
}

std::optional<std::string> PgStatement::readOptionalText() {
    if (nullAt()) {
        ++column_;
        return std::nullopt;
    }
    return readText();
}

}  // namespace veltrino::server
