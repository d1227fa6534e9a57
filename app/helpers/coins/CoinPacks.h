#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrino::app {

// A coin pack as the store sells it.
struct CoinPack {
    std::string_view productId;
    std::int64_t coins = 0;
    double price = 0;  // reported to analytics
};

// The pack sold under this product id; nothing for a product the game does not know.
std::optional<CoinPack> coinPackFor(std::string_view productId);

}  // namespace veltrino::app
