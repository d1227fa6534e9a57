#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace veltrino::server {

// A 32-byte secret kept in a file as Base64. A missing file gets a fresh random secret, readable by
// its owner only, so no key is ever built into the program. Throws std::runtime_error naming `what`
// and the file when it cannot be read, written or holds no such secret.
std::string loadOrCreateSecret(const std::filesystem::path& file, std::string_view what);

}  // namespace veltrino::server
