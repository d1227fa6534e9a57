#pragma once

#include <string>
#include <string_view>

#include "app/model/ScreenNames.h"

// Everything the game reports to analytics, by name. Page views use the screen names.
namespace veltrino::app::analytics {

namespace category {
inline constexpr std::string_view GamePlay = "GamePlay";
inline constexpr std::string_view StartGame = "StartGame";
inline constexpr std::string_view RandomOpponent = "RandomOpponent";
inline constexpr std::string_view CreateAccount = "CreateAccount";
inline constexpr std::string_view SignIn = "SignIn";
inline constexpr std::string_view Settings = "Settings";
inline constexpr std::string_view ViewCoins = "ViewCoins";
}  // namespace category

namespace action {
inline constexpr std::string_view startNewGame = "startNewGame";
inline constexpr std::string_view enterStage = "enterStage";
inline constexpr std::string_view loseLife = "loseLife";
inline constexpr std::string_view gameOver = "gameOver";
inline constexpr std::string_view useItem = "useItem";
inline constexpr std::string_view FromUsername = "FromUsername";
inline constexpr std::string_view FromFacebookFriends = "FromFacebookFriends";
inline constexpr std::string_view FromExhibition = "FromExhibition";
inline constexpr std::string_view FoundRandomOpponent = "FoundRandomOpponent";
inline constexpr std::string_view CreateGameRandomOpponent = "CreateGameRandomOpponent";
inline constexpr std::string_view withEmail = "withEmail";
inline constexpr std::string_view withFacebook = "withFacebook";
inline constexpr std::string_view changeUsername = "changeUsername";
}  // namespace action

namespace label {
// How a new game's opponent was found.
inline constexpr std::string_view RandomOpponent = "RandomOpponent";
inline constexpr std::string_view FacebookFriend = "FacebookFriend";
inline constexpr std::string_view ExhibitionGame = "ExhibitionGame";
inline constexpr std::string_view username = "username";
// Power-ups used.
inline constexpr std::string_view Heart = "Heart";
inline constexpr std::string_view Blackout = "Blackout";
inline constexpr std::string_view Redemption = "Redemption";
inline constexpr std::string_view Synth = "Synth";
inline constexpr std::string_view FireBeats = "FireBeats";
inline constexpr std::string_view StrobeLight = "StrobeLight";
// Username change.
inline constexpr std::string_view success = "success";
inline constexpr std::string_view failInUse = "fail-inuse";
}  // namespace label

namespace network {
inline constexpr std::string_view Twitter = "Twitter";
inline constexpr std::string_view Facebook = "Facebook";
inline constexpr std::string_view AndroidMarket = "AndroidMarket";
inline constexpr std::string_view AppleAppStore = "AppleAppStore";
inline constexpr std::string_view Email = "Email";
}  // namespace network

namespace social {
inline constexpr std::string_view viewWeb = "viewWeb";
inline constexpr std::string_view viewAllApps = "viewAllApps";
inline constexpr std::string_view inviteByEmailBtn = "inviteByEmailBtn";
inline constexpr std::string_view inviteByMsgYourFriendDialog = "inviteByMsgYourFriendDialog";
inline constexpr std::string_view postHighScore = "postHighScore";
inline constexpr std::string_view cancelHighScore = "cancelHighScore";
inline constexpr std::string_view postMsgOnFriendsWall = "postMsgOnFriendsWall";
inline constexpr std::string_view cancelPostMsgOnFriendsWall = "cancelPostMsgOnFriendsWall";
}  // namespace social

// The market of every coin-pack purchase.
inline constexpr std::string_view purchaseMarket = "Android";

// "[14 beats - stage 2]": where in the game a life was lost or the game ended.
[[nodiscard]] std::string progressLabel(int currentMaxBeats, int gameStage);
// "ExhibitionGame - [14 beats - stage 2]": the same for a demo build's game over.
[[nodiscard]] std::string exhibitionProgressLabel(int currentMaxBeats, int gameStage);
// The stage just announced, in decimal.
[[nodiscard]] std::string stageLabel(int gameStage);
// "from_Prepare": the screen the coins screen was opened from; the games list when none is stored.
[[nodiscard]] std::string viewCoinsAction(std::string_view previousScreen);

}  // namespace veltrino::app::analytics
