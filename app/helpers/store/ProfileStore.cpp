/*
 * Holds the profile as typed values in memory, backed by one JSON file that is loaded on
 * construction and rewritten whole on each change. Getters read memory only; set and remove change
 * memory first and then flush through the writer, so a false result means the change counts for
 * this run but did not reach the disk. A later flush that succeeds carries it along, as the whole
 * record is written. An unreadable file is renamed aside before the store starts empty, and if
 * that fails writable_ blocks writing for the rest of the run.
 */
#include "app/helpers/store/ProfileStore.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/helpers/store/AtomicFile.h"
#include "app/helpers/store/ProfileValueJson.h"
#include "engine/core/Trace.h"

namespace veltrino::app {
namespace {

void traceLine(const std::string& line) {
    engine::trace(std::string(ProfileStore::recordName) + ": " + line);
}

ProfileValue::Record parseRecord(const std::string& contents) {
    const auto document = nlohmann::json::parse(contents);  // throws on malformed text
    // The order matters: operator[] on a const document needs an existing key, so contains is
    // asked first.
    if (!document.is_object() || document.value("format", 0) != ProfileStore::formatVersion ||
        !document.contains("values") || !document["values"].is_object()) {
        throw std::runtime_error("not a profile record of format " +
                                 std::to_string(ProfileStore::formatVersion));
    }
    // Collected in a local record, so an exception halfway leaves values_ as it was.
    ProfileValue::Record values;
    for (const auto& [key, stored] : document["values"].items())
        values.emplace(key, profileValueFromJson(stored));
    return values;
}

// Never overwrites an earlier damaged copy: the first free number wins.
std::filesystem::path asideName(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = file.string() + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
    }
}

}  // namespace

// The parameter has been moved from, so file_ is built from the member folder_, which must be
// declared before it. The writer is kept by address and must outlive the store.
ProfileStore::ProfileStore(std::filesystem::path folder, RecordWriter& writer)
    : folder_(std::move(folder)), file_(folder_ / std::string(recordName)), writer_(&writer) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) traceLine("cannot create profile folder " + folder_.string() + ": " + ec.message());
    load();
}

void ProfileStore::load() {
    const FileRead read = readWholeFile(file_);
    std::string problem;
    if (read.error) {
        problem = *read.error;
    } else if (!read.contents) {
        return;  // a fresh installation
    } else {
        try {
            values_ = parseRecord(*read.contents);
            return;
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    // Read errors and parse failures both end up here and are handled alike.
    values_.clear();
    const auto aside = asideName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        // Writing now would destroy the only copy of whatever the file still holds.
        writable_ = false;
        traceLine("unreadable record (" + problem + ") could not be moved aside: " + ec.message() +
                  "; this run keeps the profile in memory only");
        return;
    }
    traceLine("unreadable record (" + problem + ") kept as " + aside.string() + "; starting empty");
}

const ProfileValue& ProfileStore::get(std::string_view key) const {
    // A static value lets a missing key return a valid reference. A reference to a stored value
    // ends when its key is erased.
    static const ProfileValue absent;
    const auto it = values_.find(std::string(key));
    return it == values_.end() ? absent : it->second;
}

bool ProfileStore::contains(std::string_view key) const { return values_.contains(std::string(key)); }

// The qualifier is needed: plain isSet would find this member, not the free function.
bool ProfileStore::isSet(std::string_view key) const { return app::isSet(get(key)); }

// Here and in the getters below a value of another type reads like a missing one; nothing is
// converted.
std::string ProfileStore::text(std::string_view key) const {
    const auto* s = get(key).as<std::string>();
    return s ? *s : std::string{};
}

std::optional<std::int64_t> ProfileStore::integer(std::string_view key) const {
    const auto* i = get(key).as<std::int64_t>();
    return i ? std::optional(*i) : std::nullopt;
}

bool ProfileStore::boolean(std::string_view key) const {
    const auto* b = get(key).as<bool>();
    return b && *b;
}

std::optional<DateTime> ProfileStore::dateTime(std::string_view key) const {
    const auto* d = get(key).as<DateTime>();
    return d ? std::optional(*d) : std::nullopt;
}

bool ProfileStore::set(std::string_view key, ProfileValue value) {
    // Storing an absent value removes the key, so contains() does not report a key without a
    // value.
    if (value.isAbsent()) {
        values_.erase(std::string(key));
    } else {
        values_.insert_or_assign(std::string(key), std::move(value));
    }
    return flush();
}

bool ProfileStore::remove(std::initializer_list<std::string_view> keys) {
    // All keys go before the single flush, so no file is written with only some of them removed.
    for (const auto key : keys) values_.erase(std::string(key));
    return flush();
}

bool ProfileStore::flush() {
    if (!writable_) {
        traceLine("not written: the unreadable record is still in place");
        return false;
    }
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [key, value] : values_) stored[key] = profileValueToJson(value);
    const nlohmann::json document = {{"format", formatVersion}, {"values", std::move(stored)}};
    // By default dump throws on text that is not valid UTF-8; with replace the bad bytes become
    // replacement characters and the record is still written.
    if (const auto failure = writer_->write(
            file_, document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) {
        traceLine("flush failed, the change stays in memory: " + *failure);
        return false;
    }
    return true;
}

}  // namespace veltrino::app
