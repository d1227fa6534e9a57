#include "app/helpers/store/ProfileDir.h"

#include <cstdlib>

namespace veltrino::app {
namespace {

std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read once at start-up
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

}  // namespace

std::filesystem::path defaultProfileDir(const std::optional<std::string>& xdgDataHome,
                                        const std::optional<std::string>& home) {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    if (xdgDataHome && std::filesystem::path(*xdgDataHome).is_absolute()) {
        return std::filesystem::path(*xdgDataHome) / "veltrino";
    }
    if (home && !home->empty()) return std::filesystem::path(*home) / ".local" / "share" / "veltrino";
    return "veltrino-profile";
}

std::filesystem::path defaultProfileDir() { return defaultProfileDir(env("XDG_DATA_HOME"), env("HOME")); }

}  // namespace veltrino::app
