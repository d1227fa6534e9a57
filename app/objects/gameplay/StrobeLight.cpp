/*
 * Recolours the scene and window from a frame handler that the juggler runs between start and
 * stop. The presence of the handler is the running state.
 */
#include "app/objects/gameplay/StrobeLight.h"

#include <cstdint>

#include "app/core/WindowBackground.h"
#include "app/model/CurrentGameManager.h"
#include "engine/core/Random.h"
#include "engine/time/FrameHandler.h"
#include "engine/time/Juggler.h"

namespace veltrino::app {

namespace {
constexpr double kColours = 16777215.0;  // white itself is never drawn
}  // namespace

StrobeLight::StrobeLight(engine::Juggler& juggler, engine::Random& random, engine::NativeWindow& window,
                         engine::DisplayObject& onStage, const CurrentGameManager& game)
    : juggler_(juggler), random_(random), window_(window), onStage_(onStage), game_(game) {}

// The handler's callback holds this object's address, so it must be off the juggler before the
// object goes.
StrobeLight::~StrobeLight() { stop(); }

void StrobeLight::start() {
    if (handler_) return;
    handler_ = juggler_.onEnterFrame([this](double) { bgStyleEnterFrame(); });
}

void StrobeLight::stop() {
    if (!handler_) return;
    handler_->cancel();
    juggler_.remove(handler_.get());
    handler_.reset();
}

void StrobeLight::bgStyleEnterFrame() {
    if (!game_.strobeInForce()) return;
    // Frames without the strobe in force are not counted; counts 2, 4 and 6 change the colour.
    ++count_;
    if (count_ % 2 != 0) return;
    // The cast drops the fraction: a draw of 0.5 gives 8388607.5 and so 0x7FFFFF.
    const auto colour = static_cast<std::uint32_t>(random_.unit() * kColours);
    setWindowBackground(window_, onStage_, colour);
}

}  // namespace veltrino::app
