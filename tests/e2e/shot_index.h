#pragma once

#include <filesystem>
#include <string>

namespace veltrino::e2e {

// Writes FOLDER/index.html showing every PNG in the folder in the order they were taken (by time
// of writing, then by name), each under its file name, so a person can look through a run.
void writeShotIndex(const std::filesystem::path& folder, const std::string& title);

}  // namespace veltrino::e2e
