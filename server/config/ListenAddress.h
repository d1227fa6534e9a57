#pragma once

#include <string>
#include <string_view>

#include "server/config/ServerSettings.h"

namespace veltrino::server {

// "host:port" (an IPv6 host in brackets); throws std::invalid_argument with the reason.
ListenAddress parseListenAddress(std::string_view text);

std::string toString(const ListenAddress& address);

}  // namespace veltrino::server
