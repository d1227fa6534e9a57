#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace veltrino::app {

// The per-user data folder of the profile when no --profile-dir is given: $XDG_DATA_HOME/veltrino
// when that is an absolute path, else $HOME/.local/share/veltrino, else "veltrino-profile" in the
// working folder.
[[nodiscard]] std::filesystem::path defaultProfileDir(const std::optional<std::string>& xdgDataHome,
                                                      const std::optional<std::string>& home);

// The same, from this process's environment.
[[nodiscard]] std::filesystem::path defaultProfileDir();

}  // namespace veltrino::app
