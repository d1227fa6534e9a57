#pragma once

#include <string_view>

namespace veltrino::server {

// One line to the service log (standard error), whole even when several threads write at once.
// Never pass secrets here: passwords, access tokens and session tokens stay out of the log.
void logLine(std::string_view line);

}  // namespace veltrino::server
