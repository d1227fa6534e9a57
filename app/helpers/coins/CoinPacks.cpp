/*
 * Looks a store product id up in a fixed compile-time table by exact, case-sensitive match.
 */
#include "app/helpers/coins/CoinPacks.h"

#include <array>

namespace veltrino::app {

std::optional<CoinPack> coinPackFor(std::string_view productId) {
    static constexpr std::array<CoinPack, 5> kPacks{{
        {"100_coin_pack", 100, 0.99},
        {"250_coin_pack", 250, 1.99},
        {"500_coin_pack", 500, 1.99},
        {"600_coin_pack", 600, 3.99},
        {"1000_coin_pack", 1000, 5.99},
    }};
    for (const CoinPack& pack : kPacks) {
        // The returned copy's productId views a string literal, so it stays valid after the call.
        if (pack.productId == productId) return pack;
    }
    return std::nullopt;
}

}  // namespace veltrino::app
