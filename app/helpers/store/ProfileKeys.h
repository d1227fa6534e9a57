#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Key names of the profile record. Screens use these, never the literals.
namespace veltrino::app::profile_keys {

// The player's identity.
inline constexpr std::string_view uid = "uid";
inline constexpr std::string_view username = "username";
inline constexpr std::string_view fbid = "fbid";
inline constexpr std::string_view name = "name";
inline constexpr std::string_view firstname = "firstname";
inline constexpr std::string_view icon = "icon";
inline constexpr std::string_view email = "email";
inline constexpr std::string_view tryUsername = "tryUsername";
inline constexpr std::string_view signedInWithEmail = "signedInWithEmail";

// Push registration.
inline constexpr std::string_view androidPushNotifyIds = "androidPushNotifyIds";
inline constexpr std::string_view iOSPushNotifyIds = "iOSPushNotifyIds";

// The game and the board.
inline constexpr std::string_view beatsData = "beatsData";
inline constexpr std::string_view beatSoundName = "beatSoundName";
inline constexpr std::string_view beatGlowStyle = "beatGlowStyle";
inline constexpr std::string_view firstTimeEver = "firstTimeEver";

// Coins and the coins screen. currentFreeCoins is read by presence: a stored 0 is a real count.
inline constexpr std::string_view currentFreeCoins = "currentFreeCoins";
inline constexpr std::string_view coinRegenStartDate = "coinRegenStartDate";
inline constexpr std::string_view coinsSpecialStartTime = "coinsSpecialStartTime";
inline constexpr std::string_view coinSpecialsDone = "coinSpecialsDone";
inline constexpr std::string_view checkedDataBaseForSpecialAlready = "checkedDataBaseForSpecialAlready";
inline constexpr std::string_view previousScreenString = "previousScreenString";

// The Facebook friend picker.
inline constexpr std::string_view fbFriendsArr = "fbFriendsArr";

// Kept by the desktop's platform services, as a phone keeps them for its apps: the Facebook access
// token of the active login (a secret: never traced), the push relay's registration id and the relay's
// address, where the desktop notifier listens while the game is closed or in the background.
inline constexpr std::string_view facebookAccessToken = "facebookAccessToken";
inline constexpr std::string_view pushRegistrationId = "pushRegistrationId";
inline constexpr std::string_view pushRelayBase = "pushRelayBase";

// "gameID317_lastGameStageAdvanceSeen2": this device has announced stage 2 of game 317.
[[nodiscard]] inline std::string stageAdvanceSeen(std::int64_t gameId, int stage) {
    return "gameID" + std::to_string(gameId) + "_lastGameStageAdvanceSeen" + std::to_string(stage);
}

}  // namespace veltrino::app::profile_keys
