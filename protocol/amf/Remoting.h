#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/amf/Packet.h"
#include "protocol/amf/Value.h"

namespace veltrino::amf {

// Every remote method is named "Veltrino.{method}".
inline constexpr std::string_view kServicePrefix = "Veltrino";

// A call as the client sends it: target "Veltrino.{method}", response "/{sequence}".
Message makeCall(std::string_view method, std::uint32_t sequence, std::vector<Value> arguments);
// The method a call's target names; nullopt when the target is not "Veltrino.{method}".
std::optional<std::string_view> calledMethod(std::string_view target);

// Replies to the call whose response URI was requestResponse ("/{n}"): target "/{n}/onResult" or
// "/{n}/onStatus", response "null", body the value in AMF3.
Message makeResult(std::string_view requestResponse, Value value);
Message makeStatus(std::string_view requestResponse, Value fault);
// A fault body: level "error" plus code, description and details.
Value makeFault(std::string_view code, std::string_view description, std::string_view details);

struct ReplyRoute {
    std::uint32_t sequence = 0;
    bool fault = false;  // onStatus
};
// Reads "/{n}/onResult" or "/{n}/onStatus"; nullopt for anything else.
std::optional<ReplyRoute> replyRoute(std::string_view target);

}  // namespace veltrino::amf
