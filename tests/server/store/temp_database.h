#pragma once

#include <filesystem>
#include <string>

namespace veltrino::server::testing {

// A fresh folder for one test's database file, removed afterwards with the WAL side files.
class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();

    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    std::string path() const { return (folder_ / "veltrino.db").string(); }

private:
    std::filesystem::path folder_;
};

}  // namespace veltrino::server::testing
