#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace veltrino::app {

// Where the profile record's bytes go. The program's writer replaces the file atomically; tests
// put one in that fails a chosen write.
class RecordWriter {
public:
    virtual ~RecordWriter() = default;
    // Returns the reason on failure; the old file is then untouched.
    [[nodiscard]] virtual std::optional<std::string> write(const std::filesystem::path& file,
                                                           std::string_view contents) = 0;
};

// The writer over writeFileAtomically; it holds no state, so one serves every store.
[[nodiscard]] RecordWriter& atomicRecordWriter();

}  // namespace veltrino::app
