/*
 * Wraps libsodium's password hashing: one function produces a NUL-terminated text, the other
 * copies such a text into a fixed buffer and lets the library check a password against it.
 */
#include "server/auth/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

#include "server/auth/Sodium.h"

namespace veltrino::server {

std::string hashPassword(std::string_view password) {
    ensureSodium();
    char hash[crypto_pwhash_STRBYTES];
    // Each call draws a new salt, so equal passwords give different texts and can be matched only
    // through verifyPassword.
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return hash;
}

bool verifyPassword(std::string_view storedHash, std::string_view password) {
    ensureSodium();
    // The stored form must be NUL-terminated and fit the library's buffer.
    if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES) return false;
    // The zero fill supplies the NUL, since copy() writes none.
    char hash[crypto_pwhash_STRBYTES] = {};
    storedHash.copy(hash, storedHash.size());
    return crypto_pwhash_str_verify(hash, password.data(), password.size()) == 0;
}

}  // namespace veltrino::server
