/*
 * Shows pad glows and the slide trail as particle emitters. Each emitter is in the board's
 * juggler, which advances it, and in a display layer, which draws it, while a shared pointer is
 * kept here; taking one away means leaving all three. Pad glows pile up in a list until they are
 * destroyed together. There is at most one current trail, and a frame handler moves it towards a
 * target that callers update.
 */
#include "app/managers/gameplay/ButtonGlowManager.h"

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/objects/gameplay/BoardEffects.h"
#include "engine/display/Sprite.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/time/Juggler.h"

namespace veltrino::app {

namespace {

// One axis of the trail: a fixed step towards the target, 0 once there.
int stepTowards(float at, float target) {
    // From 100 to a target of 160 the steps are 20, 20, 20, then 0. The distance must be a
    // multiple of the step: the exact comparison ends the movement only when the target is hit.
    if (at > target) return -ButtonGlowManager::maxVelValue;
    if (at < target) return ButtonGlowManager::maxVelValue;
    return 0;
}

// Leaves the juggler and the layer at once, so live particles vanish too. The caller still holds
// the emitter and drops it afterwards.
void release(engine::Juggler& juggler, engine::ParticleEmitter& emitter) {
    emitter.stop();
    juggler.remove(&emitter);
    emitter.removeFromParent();
}

}  // namespace

ButtonGlowManager::ButtonGlowManager(ProfileStore& store, std::optional<Board> board)
    : store_(store), gameBoard_(board) {}

ButtonGlowManager::~ButtonGlowManager() {
    // The frame handler captures `this`, so it must be cancelled before the members go.
    if (slideMovement_) slideMovement_->cancel();
}

void ButtonGlowManager::setBeatGlowStyle(std::string_view name) {
    // set() writes the file each time, so choosing the style already in force should cost no disk
    // access.
    if (store_.isSet(profile_keys::beatGlowStyle) && store_.text(profile_keys::beatGlowStyle) == name) return;
    store_.set(profile_keys::beatGlowStyle, std::string(name));
}

// A missing or unknown style gives false, hence the normal glow.
bool ButtonGlowManager::flames() const {
    return store_.text(profile_keys::beatGlowStyle) == VeltrinoGlowStyle_flameBeats;
}

void ButtonGlowManager::spawn(float x, float y) {
    if (!gameBoard_) return;
    auto glow = flames() ? gameBoard_->effects.FireBeatsGlow.make() : gameBoard_->effects.ButtonGlow.make();
    gameBoard_->juggler.add(glow);
    // Placed before start(), so the first particles appear at the pad.
    glow->setEmitterPosition(x, y);
    glow->start();
    gameBoard_->padGlows.addChild(glow);
    // Comes last because the move empties `glow`.
    activeGlows_.push_back(std::move(glow));
}

void ButtonGlowManager::startSlide(float x, float y) {
    if (!gameBoard_) return;
    // Ends the old handler together with the old trail; two handlers would move the new emitter by
    // two steps a frame.
    dropSlide();
    // The target starts at the emitter's own position, so the trail stands still until
    // updateSlideTargetLoc() gives another.
    slidePexTargetX_ = x;
    slidePexTargetY_ = y;
    slidePex_ = gameBoard_->effects.SlidePex.make();
    slidePex_->setEmitterPosition(x, y);
    gameBoard_->juggler.add(slidePex_);
    gameBoard_->trail.addChild(slidePex_);
    if (flames()) {
        slidePex_->setStartColor({1.f, 0.f, 0.f, 1.f});
        slidePex_->setEndColor({0.3f, 0.f, 0.f, 1.f});
        slidePex_->setStartColorVariance({0.f, 0.28f, 0.f, 1.f});
        slidePex_->setEndColorVariance({0.f, 0.46f, 0.f, 1.f});
    }
    slidePex_->start();
    slideMovement_ = gameBoard_->juggler.onEnterFrame([this](double /*seconds*/) { moveSlide(); });
}

void ButtonGlowManager::updateSlideTargetLoc(float x, float y) {
    // The first call of a slide starts the trail. After stopSlideGlow() the emitter is still held,
    // so a call then changes the target but nothing moves until startSlide().
    if (!slidePex_) {
        startSlide(x, y);
        return;
    }
    slidePexTargetX_ = x;
    slidePexTargetY_ = y;
}

// The axes move independently: from (100, 100) to (160, 120) the trail goes diagonally for one
// frame, then two more along x. The step is per frame, whatever time has passed.
void ButtonGlowManager::moveSlide() {
    slidePexVelocityX_ = stepTowards(slidePex_->emitterX(), slidePexTargetX_);
    slidePexVelocityY_ = stepTowards(slidePex_->emitterY(), slidePexTargetY_);
    slidePex_->setEmitterPosition(slidePex_->emitterX() + static_cast<float>(slidePexVelocityX_),
                                  slidePex_->emitterY() + static_cast<float>(slidePexVelocityY_));
}

// Changes the glows alive now; later spawns start with the colours of their effect again.
void ButtonGlowManager::setToSlideColors() {
    for (const auto& glow : activeGlows_) {
        glow->setStartColor({0.f, 0.f, 0.f, 1.f});
        glow->setStartColorVariance({0.f, 0.f, 0.f, 0.f});
        glow->setEndSize(50.f);
    }
}

void ButtonGlowManager::destoryAllButtonGlows() {
    if (!gameBoard_) return;
    for (const auto& glow : activeGlows_) release(gameBoard_->juggler, *glow);
    activeGlows_.clear();
    dropSlide();
}

void ButtonGlowManager::dropSlide() {
    // The handler goes first, since moveSlide() uses `slidePex_` without a null check.
    if (slideMovement_) slideMovement_->cancel();
    slideMovement_.reset();
    if (slidePex_) release(gameBoard_->juggler, *slidePex_);
    slidePex_.reset();
}

void ButtonGlowManager::stopSlideGlow() {
    if (slideMovement_) slideMovement_->cancel();
    slideMovement_.reset();
    // The emitter stays in the juggler and the layer so its particles can fade; the next
    // dropSlide() takes it out.
    if (slidePex_) slidePex_->stop();
}

}  // namespace veltrino::app
