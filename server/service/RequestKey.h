#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/amf/Value.h"

namespace veltrino::server {

// Names one request for retries: the same method, session and argument values always give the
// same key, so a resent request finds the reply the first one stored.
std::string requestKey(std::string_view method, std::int64_t sessionUid, const std::vector<amf::Value>& args);

}  // namespace veltrino::server
