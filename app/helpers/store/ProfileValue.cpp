/*
 * Tests one variant alternative after another; whatever falls through to the end is a date, array
 * or record.
 */
#include "app/helpers/store/ProfileValue.h"

namespace veltrino::app {

bool isSet(const ProfileValue& value) {
    const auto& s = value.storage();
    if (std::holds_alternative<std::monostate>(s)) return false;
    if (const auto* b = std::get_if<bool>(&s)) return *b;
    if (const auto* i = std::get_if<std::int64_t>(&s)) return *i != 0;
    // NaN differs from 0.0 and so counts as set, while -0.0 does not.
    if (const auto* d = std::get_if<double>(&s)) return *d != 0.0;
    if (const auto* t = std::get_if<std::string>(&s)) return !t->empty();
    return true;
}

}  // namespace veltrino::app
