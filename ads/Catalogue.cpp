/*
 * Finds catalogue entries by id with a linear search and builds the built-in catalogue.
 */
#include "ads/Catalogue.h"

#include <algorithm>

namespace veltrino::ads {

const Offer* Catalogue::offer(std::string_view id) const {
    const auto found =
        std::find_if(offers.begin(), offers.end(), [id](const Offer& o) { return o.id == id; });
    // Points into the vector, so it holds only until offers changes.
    return found == offers.end() ? nullptr : &*found;
}

bool Catalogue::hasAd(std::string_view id) const {
    return std::any_of(ads.begin(), ads.end(), [id](const HouseAd& ad) { return ad.id == id; });
}

Catalogue houseCatalogue() {
    // Offer ids become part of reward transactions: renaming one gives its completions new
    // transactions.
    return Catalogue{{{"powerUpsAd"}, {"coinsAd"}},
                     {{"watch-power-ups", "Watch the power-ups tour", 5},
                      {"try-synth", "Record a turn with the Synth sound", 10},
                      {"rate-game", "Rate Veltrino", 15},
                      {"invite-friend", "Invite a friend to a game", 25}}};
}

}  // namespace veltrino::ads
