#include "engine/display/Button.h"

#include "engine/input/TouchEvent.h"
#include "engine/screens/Stage.h"

namespace veltrino::engine {
namespace {

constexpr float kDownScale = 0.9f;
// Without a disabled picture, the up picture dimmed says "not now".
constexpr float kDisabledAlpha = 0.5f;

}  // namespace

Button::Button(TextureRegion up, std::optional<TextureRegion> down, std::optional<TextureRegion> disabled)
    : upRegion_(std::move(up)),
      downRegion_(std::move(down)),
      disabledRegion_(std::move(disabled)),
      contents_(std::make_shared<Sprite>()),
      skin_(std::make_shared<Image>(upRegion_)) {
    contents_->addChild(skin_);
    addChild(contents_);
    // The button owns its listener, so it can never outlive the button.
    addTouchListener([this](TouchEvent& event) { onTouch(event); });
}

void Button::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled_) {
        pressId_ = -1;
        down_ = false;
    }
    refreshLook();
}

DisplayObject* Button::hitTest(Point local) {
    if (!takesTouches()) return nullptr;
    // The face at rest, so a press that shrinks it does not shrink where it can be hit.
    return Rect{0.f, 0.f, skin_->imageWidth(), skin_->imageHeight()}.contains(local) ? this : nullptr;
}

void Button::onTouch(TouchEvent& event) {
    if (!enabled_) return;
    if (event.phase() == TouchPhase::Began) {
        if (pressId_ >= 0) return;  // a second finger on a pressed button changes nothing
        pressId_ = event.id();
        setDown(true);
        return;
    }
    if (event.id() != pressId_) return;
    const bool over = event.isOver(*this);
    if (event.phase() != TouchPhase::Ended) {
        setDown(over);
        return;
    }
    pressId_ = -1;
    setDown(false);
    if (!over) return;
    if (auto* stage = dynamic_cast<Stage*>(&root())) stage->buttonTriggered().emit(*this);
    // Last: a listener may release this button.
    triggered_.emit();
}

void Button::setDown(bool down) {
    if (down_ == down) return;
    down_ = down;
    refreshLook();
}

void Button::refreshLook() {
    const float w = skin_->imageWidth();
    const float h = skin_->imageHeight();
    contents_->setAlpha(1.f);
    if (!enabled_) {
        skin_->setRegion(disabledRegion_.value_or(upRegion_));
        if (!disabledRegion_) contents_->setAlpha(kDisabledAlpha);
    } else {
        skin_->setRegion(down_ && downRegion_ ? *downRegion_ : upRegion_);
    }
    const float scale = down_ ? kDownScale : 1.f;
    contents_->setScale(scale);
    contents_->setPosition(w * (1.f - scale) / 2.f, h * (1.f - scale) / 2.f);
}

}  // namespace veltrino::engine
