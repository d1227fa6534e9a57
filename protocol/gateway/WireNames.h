#pragma once

#include <string_view>

// The game service's wire vocabulary besides the remote calls themselves: what the game and the
// service must spell alike.
namespace veltrino::wire {

// Where the remoting calls are posted.
inline constexpr std::string_view kGatewayPath = "/serverService/gateway.php/";

// The session token travels as an AMF header both ways: the account calls answer with it and the
// game sends it back on every request.
inline constexpr std::string_view kSessionHeader = "VeltrinoSession";

// Request header carrying the Facebook access token that proves a Facebook id.
inline constexpr std::string_view kFacebookTokenHeader = "VeltrinoFacebookToken";

// JSON routes beside the gateway, called as the account of an "Authorization: Bearer TOKEN"
// header holding the session token: the bonus-coin wallet, and the sandbox store the service runs
// for trying purchases on one machine.
inline constexpr std::string_view kWalletPath = "/wallet/";
inline constexpr std::string_view kSandboxStorePath = "/sandbox-store/";

// The kinds of game event a wallet award is asked for: the service decides whether the stored
// game shows it earned, and how many coins it gives.
inline constexpr std::string_view kAwardStage = "stage";  // with the stage announced
inline constexpr std::string_view kAwardPrize = "prize";
inline constexpr std::string_view kAwardShare = "share";

// The reason a spend above the balance is refused with.
inline constexpr std::string_view kBalanceTooLow = "Balance too low";

}  // namespace veltrino::wire
