#pragma once

#include <filesystem>
#include <string_view>

namespace veltrino::server {

// The file behind "sqlite:PATH"; throws std::invalid_argument for any other form.
std::filesystem::path parseDatabaseLocation(std::string_view text);

// $XDG_DATA_HOME/veltrino/veltrino.sqlite, else ~/.local/share/veltrino/..., else ./var/veltrino.sqlite.
std::filesystem::path defaultDatabasePath();

}  // namespace veltrino::server
