/*
 * Turns profile values into tagged JSON and back. Both directions recurse through arrays and
 * records, so each nested value carries its own tag. Both report trouble by throwing through one
 * helper, so a single bad element deep inside an array fails the whole conversion and no partial
 * value comes out.
 */
#include "app/helpers/store/ProfileValueJson.h"

#include "engine/core/Overloaded.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace veltrino::app {
namespace {

using engine::Overloaded;

// Being noreturn lets the absent-value lambda and the tail of profileValueFromJson() end in a call
// to it without returning a value.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("bad stored value: " + what); }

}  // namespace

// Throws for an absent value, and also for one nested in an array or record, so absent entries
// must be dropped before the conversion.
nlohmann::json profileValueToJson(const ProfileValue& value) {
    return std::visit(Overloaded{
                          [](std::monostate) -> nlohmann::json { fail("an absent value is never stored"); },
                          [](bool b) -> nlohmann::json {
                              // The doubled braces matter: a list holding one pair whose first
                              // item is a string becomes a JSON object, here {"bool": true}.
                              return {{"bool", b}};
                          },
                          [](std::int64_t i) -> nlohmann::json {
                              return {{"int", i}};
                          },
                          [](double d) -> nlohmann::json {
                              // JSON has no NaN or infinity; they are spelled out so they survive a reopen.
                              if (std::isnan(d)) return {{"real", "nan"}};
                              if (std::isinf(d)) return {{"real", d > 0 ? "inf" : "-inf"}};
                              return {{"real", d}};
                          },
                          [](const std::string& s) -> nlohmann::json {
                              return {{"text", s}};
                          },
                          [](DateTime d) -> nlohmann::json {
                              return {{"date", d.millis}};
                          },
                          [](const ProfileValue::Array& a) -> nlohmann::json {
                              // Starts as an explicit array, so an empty one is written as [] and
                              // not as null, which the reader would refuse. The record case does
                              // the same with {}.
                              auto items = nlohmann::json::array();
                              for (const auto& item : a) items.push_back(profileValueToJson(item));
                              return {{"array", std::move(items)}};
                          },
                          [](const ProfileValue::Record& r) -> nlohmann::json {
                              auto fields = nlohmann::json::object();
                              for (const auto& [key, field] : r) fields[key] = profileValueToJson(field);
                              return {{"record", std::move(fields)}};
                          },
                      },
                      value.storage());
}

ProfileValue profileValueFromJson(const nlohmann::json& json) {
    // The size test comes before begin() is read, as an empty object has no entry to look at.
    if (!json.is_object() || json.size() != 1) fail("expected a one-key object");
    const auto entry = json.begin();
    const std::string& tag = entry.key();
    const nlohmann::json& v = entry.value();
    // Tag and JSON type must both match in each test; a known tag with the wrong type falls
    // through to the failure at the end.
    if (tag == "bool" && v.is_boolean()) return v.get<bool>();
    // An unsigned number beyond the signed range would wrap silently on reading.
    const bool fitsInt64 =
        v.is_number_integer() && !(v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX);
    // 9223372036854775807 is still accepted; 9223372036854775808 arrives as an unsigned number,
    // fails the range test and ends in the throw below.
    if (tag == "int" && fitsInt64) return v.get<std::int64_t>();
    // Whole numbers pass too, so {"real": 3} reads as 3.0 and keeps its real type.
    if (tag == "real" && v.is_number()) return v.get<double>();
    if (tag == "real" && v == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (tag == "real" && v == "inf") return std::numeric_limits<double>::infinity();
    if (tag == "real" && v == "-inf") return -std::numeric_limits<double>::infinity();
    if (tag == "text" && v.is_string()) return v.get<std::string>();
    if (tag == "date" && fitsInt64) return DateTime{v.get<std::int64_t>()};
    if (tag == "array" && v.is_array()) {
        ProfileValue::Array items;
        items.reserve(v.size());
        for (const auto& item : v) items.push_back(profileValueFromJson(item));
        return items;
    }
    if (tag == "record" && v.is_object()) {
        ProfileValue::Record fields;
        for (const auto& [key, field] : v.items()) fields.emplace(key, profileValueFromJson(field));
        return fields;
    }
    fail("unknown or mistyped tag \"" + tag + "\"");
}

}  // namespace veltrino::app
