#pragma once

#include <filesystem>

#include "tools/common/Image.h"

namespace veltrino::tools {

// Throws ToolError naming the file when it cannot be read or written.
Image loadPng(const std::filesystem::path& path);
void savePng(const Image& image, const std::filesystem::path& path);

}  // namespace veltrino::tools
