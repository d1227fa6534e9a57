#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace veltrino::app {

// A wall-clock instant in milliseconds since the Unix epoch. Its own type so a stored date never
// comes back as a plain number.
struct DateTime {
    std::int64_t millis = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// One typed value of the profile record. The default value is "absent", which is distinct from
// every stored value (an empty text, 0 and false included).
class ProfileValue {
public:
    using Array = std::vector<ProfileValue>;
    using Record = std::map<std::string, ProfileValue>;
    using Storage =
        std::variant<std::monostate, bool, std::int64_t, double, std::string, DateTime, Array, Record>;

    ProfileValue() = default;
    // Implicit on purpose, so values are written as plain literals: store.set(key, 3).
    ProfileValue(bool b) : storage_(b) {}
    ProfileValue(int i) : storage_(std::int64_t{i}) {}
    ProfileValue(std::int64_t i) : storage_(i) {}
    ProfileValue(double d) : storage_(d) {}
    ProfileValue(std::string s) : storage_(std::move(s)) {}
    ProfileValue(const char* s) : storage_(std::string(s)) {}
    ProfileValue(DateTime d) : storage_(d) {}
    ProfileValue(Array a) : storage_(std::move(a)) {}
    ProfileValue(Record r) : storage_(std::move(r)) {}

    [[nodiscard]] bool isAbsent() const { return std::holds_alternative<std::monostate>(storage_); }

    // The stored alternative, or null when the value holds another type.
    template <typename T>
    [[nodiscard]] const T* as() const {
        return std::get_if<T>(&storage_);
    }

    [[nodiscard]] const Storage& storage() const { return storage_; }

    friend bool operator==(const ProfileValue&, const ProfileValue&) = default;

private:
    Storage storage_;
};

// The one truth rule of every reader: absent, empty text, 0 and false count as not set; anything
// else (a date, any array or record, even an empty one) counts as set.
[[nodiscard]] bool isSet(const ProfileValue& value);

}  // namespace veltrino::app
