#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace veltrino::engine {
class AssetStore;
class Image;
}  // namespace veltrino::engine

namespace veltrino::app {

// A row of free-coin icons showing `count`: the last `count` full coins, the others `emptyTexture`;
// none at all for a count the row cannot show.
void drawCoinRow(std::span<const std::shared_ptr<engine::Image>> icons, const engine::AssetStore& store,
                 std::int64_t count, std::string_view emptyTexture);

}  // namespace veltrino::app
