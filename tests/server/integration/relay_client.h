#pragma once

#include <cstdint>
#include <future>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/live/LiveService.h"

namespace veltrino::server::testing {

// The sender id the service's relay accepts by default.
inline constexpr const char* kPushSenderId = "100000000001";

// One of the relay's calls as the game's push client makes it; the JSON answer (discarded when the
// body is not JSON) and, when asked, the HTTP status.
nlohmann::json relayCall(const std::string& base, const std::string& path, const nlohmann::json& body,
                         long* status = nullptr);
std::string registerDevice(const std::string& base);
// A poll on its own thread, answered whenever the relay answers it.
std::future<nlohmann::json> pollLater(const std::string& base, const std::string& id,
                                      const std::string& stream = "", std::uint64_t after = 0);

// An e-mail account whose account call carried the device's registration id.
Player signUpWithDevice(const LiveService& service, const std::string& username,
                        const std::string& registrationId);

}  // namespace veltrino::server::testing
