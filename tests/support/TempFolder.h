#pragma once

#include <filesystem>
#include <string_view>

namespace veltrino::support {

// A fresh folder directly under the system's temporary folder, removed with everything in it at
// the end. Its name carries the running test's name, flattened (a parameterised test's '/' would
// otherwise make a nested folder whose parent outlives the clean-up).
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

    // Writes `contents` to `name` inside the folder, making the folders between; returns its path.
    std::filesystem::path write(const std::filesystem::path& name, std::string_view contents) const;

private:
    std::filesystem::path path_;
};

// The running test's name as one safe file-name component ("Suite.Case" with '/' and the like
// replaced), or "outside-a-test".
[[nodiscard]] std::string currentTestFileName();

}  // namespace veltrino::support
