#pragma once

#include <string>
#include <string_view>

namespace veltrino::app {

class ProfileStore;

// The game service's session token lives in the profile record, so a restart keeps the player
// signed in. Never written to the debug trace.
inline constexpr std::string_view sessionTokenKey = "sessionToken";

[[nodiscard]] std::string sessionToken(const ProfileStore& store);
void storeSessionToken(ProfileStore& store, const std::string& token);

}  // namespace veltrino::app
