#pragma once

namespace veltrino::server {

// Initialises libsodium once per process (safe from any thread); throws when it cannot start.
void ensureSodium();

}  // namespace veltrino::server
