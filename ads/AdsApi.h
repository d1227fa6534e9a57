#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "ads/Catalogue.h"

namespace veltrino::ads {

struct AdsRequest {
    std::string method;
    std::string target;  // path and query
    std::string body;
};

struct AdsResponse {
    unsigned status = 200;
    std::string contentType = "application/json";
    std::string body;
};

// Sends a signed reward notice to the game service and answers its HTTP status (0: no answer).
using RewardPost = std::function<unsigned(const std::string& body, const std::string& authorization)>;

struct AdsSettings {
    std::map<std::string, std::string> pictures;  // each house ad's PNG, by ad id
    std::string rewardSecret;                     // shared with the game service
    int closeAfterSeconds = 5;                    // an interstitial's close button waits this long
};

// The ad network as a function from request to reply:
//   GET  /interstitial              -> {"id", "picture": "/pictures/ID.png", "closeAfter": S}, in turn
//   GET  /pictures/ID.png           -> the house ad's picture
//   GET  /offers?user=UID           -> {"offers": [{"id", "title", "coins", "done"}]}
//   POST /offers/complete {"offer": ID, "user": UID} -> {"offer", "coins"} once the game service
//        took the reward notice; 502 when it did not
//   GET  /health                    -> ok
// A completion is one transaction per offer and player, so completing an offer again sends the same
// notice, which the service credits once.
class AdsApi {
public:
    AdsApi(Catalogue catalogue, AdsSettings settings, RewardPost post);

    AdsResponse handle(const AdsRequest& request);

private:
    AdsResponse interstitial();
    AdsResponse picture(const std::string& file) const;
    AdsResponse offers(const std::string& user) const;
    AdsResponse complete(const std::string& body);

    Catalogue catalogue_;
    AdsSettings settings_;
    RewardPost post_;
    std::size_t nextAd_ = 0;
    std::set<std::pair<std::string, std::string>> done_;  // (offer, user) the service took
};

}  // namespace veltrino::ads
