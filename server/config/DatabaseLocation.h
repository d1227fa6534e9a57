#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace veltrino::server {

// Where the store lives: a SQLite file, or a PostgreSQL database several processes can share.
struct DatabaseLocation {
    std::filesystem::path sqlitePath;  // used when postgres is empty
    std::string postgres;              // a libpq connection URI, password-free
};

// "sqlite:PATH", or "postgresql://..." / "postgres://..." (a libpq URI without a password);
// throws std::invalid_argument for any other form.
DatabaseLocation parseDatabaseLocation(std::string_view text);

// $XDG_DATA_HOME/veltrino/veltrino.sqlite, else ~/.local/share/veltrino/..., else ./var/veltrino.sqlite.
std::filesystem::path defaultDatabasePath();

}  // namespace veltrino::server
