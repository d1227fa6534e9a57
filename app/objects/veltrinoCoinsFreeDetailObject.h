#pragma once

#include <array>
#include <memory>

#include "app/helpers/coins/FreeCoinRegen.h"
#include "engine/display/Sprite.h"

namespace veltrino::engine {
class Clock;
class FrameHandler;
class Image;
class Juggler;
class TextField;
}  // namespace veltrino::engine

namespace veltrino::app {

class GameAssets;
class ProfileStore;

// The large free-coin panel of the coins screen: ten big coins and, until the row is full, the
// time to the next one with seconds. It counts the coins back itself, on the stored pair, so the
// counter of the next screen agrees; it never talks to the game service.
class veltrinoCoinsFreeDetailObject : public engine::Sprite {
public:
    static constexpr float kTop = 120.f;

    struct Uses {
        const GameAssets& assets;
        const engine::Clock& clock;
        ProfileStore& store;
        engine::Juggler& juggler;  // the screen's frame clock
    };

    explicit veltrinoCoinsFreeDetailObject(const Uses& uses);
    ~veltrinoCoinsFreeDetailObject() override;
    veltrinoCoinsFreeDetailObject(const veltrinoCoinsFreeDetailObject&) = delete;
    veltrinoCoinsFreeDetailObject& operator=(const veltrinoCoinsFreeDetailObject&) = delete;

    void destroy();

private:
    void evaluate();
    void showFull();
    void drawIcons();
    [[nodiscard]] DateTime now() const;

    Uses uses_;
    FreeCoins coins_;
    std::shared_ptr<engine::Image> panel_, fullImage_;
    std::shared_ptr<engine::TextField> caption_, countdown_;
    std::array<std::shared_ptr<engine::Image>, FreeCoins::max> icons_{};
    std::shared_ptr<engine::FrameHandler> evaluating_;
};

}  // namespace veltrino::app
