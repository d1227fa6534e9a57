#include "server/config/DatabaseLocation.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace veltrino::server {

std::filesystem::path parseDatabaseLocation(std::string_view text) {
    constexpr std::string_view scheme = "sqlite:";
    if (!text.starts_with(scheme) || text.size() == scheme.size()) {
        throw std::invalid_argument("database must be given as sqlite:PATH, got \"" + std::string(text) +
                                    "\"");
    }
    return std::filesystem::path(text.substr(scheme.size()));
}

std::filesystem::path defaultDatabasePath() {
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
