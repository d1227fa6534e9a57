/*
 * Maps store product ids to bonus coins through a fixed table, matched exactly.
 */
#include "server/wallet/CoinPacks.h"

#include <array>
#include <utility>

namespace veltrino::server {

std::optional<std::int64_t> coinsOfPack(std::string_view productId) {
    // Keep amounts within Wallet::kMaxChange, or crediting is refused. The size must equal the
    // rows: a spare entry would match an empty id.
    static constexpr std::array<std::pair<std::string_view, std::int64_t>, 5> kPacks{{
        {"100_coin_pack", 100},
        {"250_coin_pack", 250},
        {"500_coin_pack", 500},
        {"600_coin_pack", 600},
        {"1000_coin_pack", 1000},
    }};
    for (const auto& [id, coins] : kPacks) {
        if (id == productId) return coins;
    }
    return std::nullopt;
}

}  // namespace veltrino::server
