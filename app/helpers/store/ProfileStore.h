#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "app/helpers/store/ProfileValue.h"
#include "app/helpers/store/RecordWriter.h"

namespace veltrino::app {

// The player's one persistent record, `veltrinoData`, kept as a file in the profile folder.
// Every write goes to disk at once and atomically. A value whose write failed stays in memory for
// the rest of the run; the next successful flush stores it too.
class ProfileStore {
public:
    static constexpr std::string_view recordName = "veltrinoData";
    static constexpr int formatVersion = 1;

    // Loads the record from `folder` (created when missing). A file that cannot be read or parsed
    // is moved aside as "veltrinoData.corrupt-N" and the record starts empty. Every flush goes
    // through `writer`.
    explicit ProfileStore(std::filesystem::path folder, RecordWriter& writer = atomicRecordWriter());

    [[nodiscard]] const std::filesystem::path& filePath() const { return file_; }

    // The stored value, or absent. Valid until the next write.
    [[nodiscard]] const ProfileValue& get(std::string_view key) const;
    // Presence only: a stored 0 or false counts. For the free-coin count.
    [[nodiscard]] bool contains(std::string_view key) const;
    // The truth rule: absent, "", 0 and false are not set.
    [[nodiscard]] bool isSet(std::string_view key) const;

    // Typed reads; a missing key or a value of another type gives the fallback or nullopt.
    [[nodiscard]] std::string text(std::string_view key) const;
    [[nodiscard]] std::optional<std::int64_t> integer(std::string_view key) const;
    [[nodiscard]] bool boolean(std::string_view key) const;
    [[nodiscard]] std::optional<DateTime> dateTime(std::string_view key) const;

    // Stores and flushes; an absent value clears the key. Returns whether the flush succeeded.
    bool set(std::string_view key, ProfileValue value);
    // Clears several keys with one flush, so a crash cannot leave only some of them cleared.
    bool remove(std::initializer_list<std::string_view> keys);
    // Writes the whole record; on failure the reason goes to the debug trace.
    bool flush();

private:
    void load();

    std::filesystem::path folder_;
    std::filesystem::path file_;
    RecordWriter* writer_;
    ProfileValue::Record values_;
    bool writable_ = true;
};

}  // namespace veltrino::app
