/*
 * A folder that lives as long as its object, and a helper that writes a file.
 */
#include "tests/server/integration/temp_folder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace veltrino::server::testing {

TempFolder::TempFolder() {
    // mkdtemp replaces the six X in place, so the string holds the real name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrino-server-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

}  // namespace veltrino::server::testing
