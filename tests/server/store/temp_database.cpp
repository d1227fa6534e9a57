/*
 * Creates a uniquely named folder under the system's temporary directory, throwing if that fails,
 * and later removes it with its contents, ignoring errors.
 */
#include "temp_database.h"

#include <cstdlib>
#include <stdexcept>

namespace veltrino::server::testing {

TempDatabase::TempDatabase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrino-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
}

TempDatabase::~TempDatabase() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace veltrino::server::testing
