/*
 * Keeps one cover for each pad, placed at construction, and opens or closes single pads by
 * switching the cover's visibility. A screen gets the covers through coverAll, which has to run
 * before reveal and cover can show there; remove detaches them but keeps them for another round.
 */
#include "app/objects/gameplay/RedemptionCovers.h"

#include <string>

#include "app/objects/gameplay/BoardGeometry.h"
#include "app/objects/gameplay/PadCover.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace veltrino::app {

RedemptionCovers::RedemptionCovers(const engine::TextureRegion& picture) {
    for (int n = 1; n <= board::kPads; ++n) {
        auto& cover = covers_[static_cast<std::size_t>(n - 1)];
        cover = makePadCover(picture, "redemptionCover" + std::to_string(n));
        const engine::Point at = board::padCentre(n);
        cover->setPosition(at.x, at.y);
    }
}

RedemptionCovers::~RedemptionCovers() { remove(); }

void RedemptionCovers::coverAll(engine::Sprite& screen) {
    for (const auto& cover : covers_) {
        // Detached first so that each cover is added anew, in front; making it visible undoes the
        // reveals of an earlier round.
        cover->removeFromParent();
        cover->setVisible(true);
        screen.addChild(cover);
    }
}

// A number outside 1 to 16 has no cover; the random draws of hide-and-seek go up to 60 and 95.
engine::Image* RedemptionCovers::at(int pad) const {
    return pad >= 1 && pad <= board::kPads ? covers_[static_cast<std::size_t>(pad - 1)].get() : nullptr;
}

void RedemptionCovers::reveal(int pad) {
    // For a number without a cover, at gives null and the call does nothing.
    if (engine::Image* cover = at(pad)) cover->setVisible(false);
}

void RedemptionCovers::cover(int pad) {
    if (engine::Image* cover = at(pad)) cover->setVisible(true);
}

void RedemptionCovers::remove() {
    for (const auto& cover : covers_) cover->removeFromParent();
}

}  // namespace veltrino::app
