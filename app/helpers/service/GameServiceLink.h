#pragma once

#include <functional>
#include <string>

namespace veltrino::app {

class HttpClient;
class ProfileStore;

// What every game-service client of the process shares: the transport, the profile record (push
// ids, the session token) and the settings that pick the address and the method variants.
struct GameServiceLink {
    HttpClient& http;
    ProfileStore& store;
    std::string gatewayUrl;
    bool developmentMode = false;
    // The Facebook access token of the signed-in player, empty when there is none.
    std::function<std::string()> facebookAccessToken{};
};

}  // namespace veltrino::app
