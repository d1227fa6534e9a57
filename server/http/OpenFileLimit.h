#pragma once

#include <cstddef>

namespace veltrino::server {

// Raises this process's soft limit of open files towards what the connection limit needs (each
// connection is one descriptor), as far as the hard limit allows; logs when that is not enough.
void raiseOpenFileLimit(std::size_t connections);

}  // namespace veltrino::server
