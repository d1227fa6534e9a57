/*
 * Gives the screen names as compile-time constants, each spelled exactly as its identifier after
 * the screen_ prefix.
 */
#pragma once

#include <string_view>

// The names the navigator registers its screens under; the page views report the same names.
namespace veltrino::app {

// These are inline so that the header can be included in several sources while each constant stays
// a single object. The views point at string literals, which last for the whole run, so a copied
// view stays valid.
inline constexpr std::string_view screen_InitScreen = "InitScreen";
inline constexpr std::string_view screen_IndexScreen = "IndexScreen";
inline constexpr std::string_view screen_SettingsScreen = "SettingsScreen";
inline constexpr std::string_view screen_CoinsScreen = "CoinsScreen";
inline constexpr std::string_view screen_Prepare = "Prepare";
inline constexpr std::string_view screen_GameBoard = "GameBoard";
inline constexpr std::string_view screen_CompleteTurn = "CompleteTurn";
inline constexpr std::string_view screen_LoseLife = "LoseLife";
inline constexpr std::string_view screen_GameOver = "GameOver";
inline constexpr std::string_view screen_AdvanceStage = "AdvanceStage";
inline constexpr std::string_view screen_StartGameFacebookFriends = "StartGameFacebookFriends";
inline constexpr std::string_view screen_EmailCreateOrLogin = "EmailCreateOrLogin";
inline constexpr std::string_view screen_ChooseOpponent = "ChooseOpponent";
inline constexpr std::string_view screen_StartGameUsernames = "StartGameUsernames";
inline constexpr std::string_view screen_HelpScreen = "HelpScreen";

}  // namespace veltrino::app
