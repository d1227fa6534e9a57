/*
 * Builds an Image of fixed size with its pivot in the middle, so a later setPosition() places its
 * centre.
 */
#include "app/objects/gameplay/PadCover.h"

#include "engine/display/Image.h"

namespace veltrino::app {

namespace {
constexpr float kCoverSide = 145.f;
}  // namespace

std::shared_ptr<engine::Image> makePadCover(const engine::TextureRegion& picture, std::string name) {
    auto cover = std::make_shared<engine::Image>(picture);
    cover->setName(std::move(name));
    cover->setSize(kCoverSide, kCoverSide);
    // 72.5 on each axis.
    cover->setPivot(kCoverSide / 2.f, kCoverSide / 2.f);
    return cover;
}

}  // namespace veltrino::app
