#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace veltrino::app {

class AlertDialogs;
class FacebookService;
class ProfileStore;

// The player's Facebook profile as "me" answers it.
struct FacebookProfile {
    std::string fbid, name, email, firstname, username;
};

// A usable "me" answer has an id; anything else is none.
[[nodiscard]] std::optional<FacebookProfile> facebookProfileOf(const nlohmann::json& me);

// A login asking for "email", then "me". Each failure ends in its toast; `connected` (bound to
// the caller's lifetime) gets the profile.
void connectFacebook(FacebookService& facebook, AlertDialogs& dialogs,
                     std::function<void(const FacebookProfile&)> connected);

// Keeps the profile and its picture address in the record (the username is not kept here).
void storeFacebookProfile(ProfileStore& store, const FacebookProfile& profile,
                          const std::string& pictureAddress);

}  // namespace veltrino::app
