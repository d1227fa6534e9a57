#pragma once

#include <functional>
#include <memory>

#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/display/Sprite.h"
#include "engine/render/TextureRegion.h"
#include "engine/widgets/WidgetStyle.h"

namespace veltrino::engine {
class DelayedCall;
class Juggler;
class Stage;
}  // namespace veltrino::engine

namespace veltrino::program {

// A full-screen ad over everything: its picture on black, taking every touch, with a close button
// that appears only after `closeAfter` seconds. Until then the back key is swallowed; after, it
// closes the ad like the button.
class InterstitialView final : public engine::Sprite {
public:
    InterstitialView(engine::Stage& stage, engine::Juggler& juggler, const engine::WidgetFonts& fonts,
                     const engine::TextureRegion& picture, double closeAfter, std::function<void()> closed);
    ~InterstitialView() override;

private:
    void close();

    std::function<void()> closed_;
    std::shared_ptr<engine::Button> closeBtn_;
    std::shared_ptr<engine::DelayedCall> reveal_;
    engine::ScopedConnection closing_;
    engine::ScopedConnection backKey_;
};

}  // namespace veltrino::program
