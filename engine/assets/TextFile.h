#pragma once

#include <filesystem>
#include <string>

namespace veltrino::engine {

// The whole file as text; throws AssetError naming the file when it cannot be read.
std::string readTextFile(const std::filesystem::path& file);

}  // namespace veltrino::engine
