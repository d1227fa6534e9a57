/*
 * Hides eight of the sixteen pads behind covers that are built once and moved at each placement. A
 * placement starts from all pads, strikes out those the coming records use, then thins the rest at
 * random until eight remain. Removal only detaches the covers, so the same eight serve the next
 * placement.
 */
#include "app/objects/gameplay/BlackoutCovers.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/objects/gameplay/BoardGeometry.h"
#include "app/objects/gameplay/PadCover.h"
#include "engine/core/Random.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace veltrino::app {

BlackoutCovers::BlackoutCovers(const engine::TextureRegion& picture, engine::Random& random)
    : random_(random) {
    for (auto& cover : covers_) cover = makePadCover(picture, "blackoutBeat");
}

BlackoutCovers::~BlackoutCovers() { remove(); }

void BlackoutCovers::place(engine::Sprite& screen, int startIndex, const BeatSequence* beatsData) {
    std::vector<int> candidates;
    for (int n = 1; n <= board::kPads; ++n) candidates.push_back(n);
    const int records = beatsData ? static_cast<int>(beatsData->size()) : 0;
    // At most four pads are struck out, so at least twelve remain for the eight covers. With
    // startIndex 10 and 12 records, only records 10 and 11 are read; null data strikes out none.
    for (int i = std::max(startIndex, 0); i < std::min(startIndex + kLookAhead, records); ++i) {
        const BeatRecord& record = (*beatsData)[i];
        if (!record.isPause()) std::erase(candidates, record.beat);
    }
    // A draw one past the last position is thrown away, as the covers have always been chosen.
    while (candidates.size() > kCovers) {
        const auto size = static_cast<int>(candidates.size());
        const int drawn = random_.range(0, size);
        if (drawn < size) candidates.erase(candidates.begin() + drawn);
    }
    for (std::size_t i = 0; i < covers_.size(); ++i) {
        const engine::Point at = board::padCentre(candidates[i]);
        covers_[i]->setPosition(at.x, at.y);
        covers_[i]->removeFromParent();
        screen.addChild(covers_[i]);
    }
}

void BlackoutCovers::remove() {
    for (const auto& cover : covers_) cover->removeFromParent();
}

}  // namespace veltrino::app
