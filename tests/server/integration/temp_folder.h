#pragma once

#include <filesystem>
#include <string>

namespace veltrino::server::testing {

// A fresh folder under the system's temp folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::string databaseOption() const {
        return "sqlite:" + (path_ / "veltrino.sqlite").string();
    }

private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& path, const std::string& content);

}  // namespace veltrino::server::testing
