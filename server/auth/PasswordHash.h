#pragma once

#include <string>
#include <string_view>

namespace veltrino::server {

// Argon2id password hashes in libsodium's self-describing text form (salt and cost included).
// Passwords pass through here only; they are never stored or written anywhere.
std::string hashPassword(std::string_view password);
bool verifyPassword(std::string_view storedHash, std::string_view password);

}  // namespace veltrino::server
