/*
 * Decides where the store lives, from the text of the --db option or, without one, from the
 * environment. The result names either a SQLite path or a PostgreSQL URI and leaves the other
 * field empty.
 */
#include "server/config/DatabaseLocation.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "server/store/postgres/ConnectionText.h"

namespace veltrino::server {

DatabaseLocation parseDatabaseLocation(std::string_view text) {
    if (text.starts_with("postgresql://") || text.starts_with("postgres://")) {
        checkConnectionText(std::string(text));
        return DatabaseLocation{{}, std::string(text)};
    }
    constexpr std::string_view scheme = "sqlite:";
    // The bare scheme is refused because it would give an empty path; "sqlite:/tmp/a.db" drops the
    // first 7 characters and yields "/tmp/a.db".
    if (!text.starts_with(scheme) || text.size() == scheme.size()) {
        // Quoted only when it cannot be a connection text, which may hold a password.
        throw std::invalid_argument("database must be given as sqlite:PATH or postgresql://..., got \"" +
                                    std::string(text) + "\"");
    }
    return DatabaseLocation{std::filesystem::path(text.substr(scheme.size())), {}};
}

std::filesystem::path defaultDatabasePath() {
    // A variable that is set but empty counts as unset, so the next choice is tried instead of
    // building a path from nothing.
    const auto nonEmpty = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0' ? value : nullptr;
    };
    std::filesystem::path folder;
    if (const char* xdg = nonEmpty("XDG_DATA_HOME")) {
        folder = std::filesystem::path(xdg) / "veltrino";
    } else if (const char* home = nonEmpty("HOME")) {
        folder = std::filesystem::path(home) / ".local" / "share" / "veltrino";
    } else {
        folder = "var";
    }
    return folder / "veltrino.sqlite";
}

}  // namespace veltrino::server
