#pragma once

#include <ostream>
#include <variant>

#include "server/config/ServerSettings.h"

namespace veltrino::server {

// Settings from an optional --config file, overridden by the command line. Returns the exit code
// instead when the program should stop here (help printed, or a bad setting reported on err).
std::variant<ServerSettings, int> readSettings(int argc, const char* const* argv, std::ostream& out,
                                               std::ostream& err);

}  // namespace veltrino::server
