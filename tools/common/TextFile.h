#pragma once

#include <filesystem>
#include <string>

namespace veltrino::tools {

// Throws ToolError naming the file when it cannot be written completely.
void writeTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace veltrino::tools
