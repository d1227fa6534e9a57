#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrino::ads {

// A full-screen house ad: one of the game's own pictures (NAME.png in the pictures folder).
struct HouseAd {
    std::string id;
};

// Something a player can do for bonus coins; done once per player.
struct Offer {
    std::string id;
    std::string title;
    std::int64_t coins = 0;
};

// What this network has to show: the house ads, served in turn, and the offers of its wall.
struct Catalogue {
    std::vector<HouseAd> ads;
    std::vector<Offer> offers;

    [[nodiscard]] const Offer* offer(std::string_view id) const;
    [[nodiscard]] bool hasAd(std::string_view id) const;
};

// The game's power-ups and its coins screen, and a few offers worth a handful of coins.
Catalogue houseCatalogue();

}  // namespace veltrino::ads
