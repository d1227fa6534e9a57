#pragma once

#include <string>

namespace veltrino::server {

// Checks a libpq connection URI or key=value text given as a setting. Throws std::invalid_argument
// when libpq cannot read it, or when it carries a password: a setting shows up in `ps` and in the
// log, so the password belongs in PGPASSWORD or a password file (PGPASSFILE, ~/.pgpass).
void checkConnectionText(const std::string& text);

// The parts of a connection text safe to log: user, host, port and database name.
std::string describeConnection(const std::string& text);

}  // namespace veltrino::server
