#pragma once

#include <string>

#include "tests/support/TempFolder.h"

namespace veltrino::server::testing {

// One test's database file in a fresh folder, removed afterwards with the WAL side files.
class TempDatabase {
public:
    [[nodiscard]] std::string path() const { return (folder_ / "veltrino.db").string(); }

private:
    support::TempFolder folder_;
};

}  // namespace veltrino::server::testing
