#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrino::server {

// Bonus coins a store product credits; nothing for a product that is no coin pack.
std::optional<std::int64_t> coinsOfPack(std::string_view productId);

}  // namespace veltrino::server
