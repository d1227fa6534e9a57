/*
 * Has libpq split a connection text into its option array, then walks that array up to the entry
 * with a null keyword, once to refuse a password and once to pick out parts for the log. No
 * connection is opened.
 */
#include "server/store/postgres/ConnectionText.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>
#include <string_view>

namespace veltrino::server {

namespace {

using Options = std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)>;

Options parse(const std::string& text) {
    char* error = nullptr;
    Options options(PQconninfoParse(text.c_str(), &error), &PQconninfoFree);
    if (!options) {
        // libpq allocated this reason, so it must be freed before the throw.
        PQfreemem(error);
        // libpq's reason quotes the text, which may hold a password: only the expected form is said.
        throw std::invalid_argument(
            "the PostgreSQL connection text cannot be read; the form is "
            "postgresql://USER@HOST:PORT/DATABASE?PARAMETER=VALUE");
    }
    return options;
}

}  // namespace

void checkConnectionText(const std::string& text) {
    const Options options = parse(text);
    for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
        // The parse fills in only what the text itself sets, so a password from PGPASSWORD leaves
        // val null and passes.
        if (std::string_view(option->keyword) == "password" && option->val != nullptr) {
            throw std::invalid_argument(
                "the PostgreSQL connection text must not hold the password; set PGPASSWORD or use a "
                "password file (PGPASSFILE or ~/.pgpass)");
        }
    }
}

std::string describeConnection(const std::string& text) {
    std::string description = "postgresql";
    const Options options = parse(text);
    for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
        const std::string_view key = option->keyword;
        if (option->val != nullptr && (key == "user" || key == "host" || key == "port" || key == "dbname")) {
            // Parts follow libpq's order, not the text's: "host=db user=ann sslmode=require" gives
            // "postgresql user=ann host=db".
            description.append(" ").append(key).append("=").append(option->val);
        }
    }
    return description;
}

}  // namespace veltrino::server
