#pragma once

#include <array>
#include <memory>

namespace veltrino::engine {
class Image;
class Sprite;
struct TextureRegion;
}  // namespace veltrino::engine

namespace veltrino::app {

// Redemption's sixteen covers, cover n over pad n. The challenge opens with every pad covered and
// then reveals and covers single pads; only a revealed pad can be touched.
class RedemptionCovers {
public:
    explicit RedemptionCovers(const engine::TextureRegion& picture);
    ~RedemptionCovers();
    RedemptionCovers(const RedemptionCovers&) = delete;
    RedemptionCovers& operator=(const RedemptionCovers&) = delete;

    // Every pad covered, the covers in front of everything on `screen`.
    void coverAll(engine::Sprite& screen);
    void reveal(int pad);
    void cover(int pad);
    void remove();

private:
    [[nodiscard]] engine::Image* at(int pad) const;

    std::array<std::shared_ptr<engine::Image>, 16> covers_;
};

}  // namespace veltrino::app
