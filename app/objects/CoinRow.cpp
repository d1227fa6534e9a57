/*
 * Sets the texture and visibility of every icon on each call, so a row can be redrawn for any
 * count without a reset.
 */
#include "app/objects/CoinRow.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"

namespace veltrino::app {

void drawCoinRow(std::span<const std::shared_ptr<engine::Image>> icons, const engine::AssetStore& store,
                 std::int64_t count, std::string_view emptyTexture) {
    const auto size = static_cast<std::int64_t>(icons.size());
    const bool drawable = count >= 0 && count <= size;
    for (std::int64_t i = 0; i < size; ++i) {
        engine::Image& icon = *icons[static_cast<std::size_t>(i)];
        icon.setVisible(drawable);
        // With 5 icons and a count of 2, indexes 3 and 4 get the coin and 0 to 2 the empty
        // texture.
        icon.setRegion(store.getTexture(i >= size - count ? "veltrinoCoin" : emptyTexture));
    }
}

}  // namespace veltrino::app
