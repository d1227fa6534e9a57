#pragma once

#include <string>
#include <string_view>

namespace veltrino::server {

// The form usernames and e-mails are compared in: ASCII letters lowercased, everything else kept,
// so the same rule holds whichever database stores it.
std::string caseKey(std::string_view text);

}  // namespace veltrino::server
