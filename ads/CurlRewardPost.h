#pragma once

#include <chrono>
#include <string>

#include "ads/AdsApi.h"

namespace veltrino::ads {

// Posts reward notices to the game service at `url`, waiting at most `timeout` for its answer.
RewardPost curlRewardPost(std::string url, std::chrono::milliseconds timeout);

}  // namespace veltrino::ads
