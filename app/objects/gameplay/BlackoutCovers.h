#pragma once

#include <array>
#include <memory>

#include "app/model/BeatRecord.h"

namespace veltrino::engine {
class Image;
class Random;
class Sprite;
struct TextureRegion;
}  // namespace veltrino::engine

namespace veltrino::app {

// Blackout's eight covers. Each placement covers eight pads that none of the next records needs;
// the covers take touches, so a touch that begins on one, or a slide over one, finds no pad.
class BlackoutCovers {
public:
    static constexpr int kCovers = 8;
    static constexpr int kLookAhead = 4;  // the record placed from and the three after it

    BlackoutCovers(const engine::TextureRegion& picture, engine::Random& random);
    ~BlackoutCovers();
    BlackoutCovers(const BlackoutCovers&) = delete;
    BlackoutCovers& operator=(const BlackoutCovers&) = delete;

    // Puts the covers over eight pads of `screen`, in front of everything on it, avoiding the pads
    // of the records from `startIndex` on.
    void place(engine::Sprite& screen, int startIndex, const BeatSequence* beatsData);
    void remove();

private:
    engine::Random& random_;
    std::array<std::shared_ptr<engine::Image>, kCovers> covers_;
};

}  // namespace veltrino::app
