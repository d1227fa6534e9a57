#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace veltrino::app {

// Replaces `target` with `contents` so that a crash at any moment leaves either the old file or
// the new one: a temporary file beside it is written and synced, renamed over the target, and
// the folder is synced so the rename itself survives a power cut.
// Returns the reason on failure; the old file is then untouched.
[[nodiscard]] std::optional<std::string> writeFileAtomically(const std::filesystem::path& target,
                                                             std::string_view contents);

// The whole file, or the reason it could not be read. A missing file reads as nullopt contents
// with no error.
struct FileRead {
    std::optional<std::string> contents;
    std::optional<std::string> error;
};
[[nodiscard]] FileRead readWholeFile(const std::filesystem::path& path);

}  // namespace veltrino::app
