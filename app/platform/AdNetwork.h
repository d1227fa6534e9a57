#pragma once

#include <functional>
#include <string>

namespace veltrino::app {

// The outside ad network: full-screen ads and the offer wall, drawn over the game by the network
// itself. Offers it sees completed are credited by the network to the game service, never through
// the game. Every answer arrives later, on the UI thread, at most once.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // The player's account id as decimal text, which the network names when it credits an offer.
    virtual void setUserId(const std::string& userId) = 0;
    // Fetches one full-screen ad and its picture, to have at hand; ready tells whether one is.
    virtual void loadFullscreenAd(std::function<void(bool ready)> ready) = 0;
    // Shows the ad at hand and lets it go; without one nothing is shown.
    virtual void showFullscreenAd() = 0;
    // Opens the offer wall; closed runs when the player has left it (not when it could not open).
    virtual void showOfferWall(std::function<void()> closed) = 0;
};

}  // namespace veltrino::app
