/*
 * Places the incoming screen one slide distance to the side and moves both screens by that
 * distance in a single tween, so they share time and easing and `done` is attached once.
 */
#include "engine/screens/SlideTransition.h"

#include "engine/display/ObjectTween.h"

namespace veltrino::engine {

void SlideTransition::run(DisplayObject* outgoing, DisplayObject& incoming, SlideDirection direction,
                          Juggler& juggler, std::weak_ptr<const void> lifetime, std::function<void()> done) {
    // With a distance of 720, FromRight takes incoming from 720 to 0 and outgoing to -720.
    const float side = direction == SlideDirection::FromRight ? distance_ : -distance_;
    incoming.setX(side);
    incoming.setY(0.f);
    auto tween = juggler.tween(&incoming, seconds_, easing_);
    tween->guard(std::move(lifetime));
    tween->animate(propertyGetter(incoming, TweenProperty::X), propertySetter(incoming, TweenProperty::X),
                   0.f);
    if (outgoing != nullptr) {
        tween->animate(propertyGetter(*outgoing, TweenProperty::X),
                       propertySetter(*outgoing, TweenProperty::X), -side);
    }
    tween->onComplete(std::move(done));
}

}  // namespace veltrino::engine
