/*
 * Turns properties of a display object into the getters and setters a Tween works with.
 * tweenObject creates the tween through the juggler and guards it with the object's lifetime
 * token; each chained to() then adds one more property to that same tween. The closures hold a
 * bare pointer and do not keep the object alive, so they rely on that guard.
 */
#include "engine/display/ObjectTween.h"

namespace veltrino::engine {

Tween::Getter propertyGetter(DisplayObject& object, TweenProperty property) {
    DisplayObject* o = &object;
    switch (property) {
        case TweenProperty::X:
            return [o] { return o->x(); };
        case TweenProperty::Y:
            return [o] { return o->y(); };
        case TweenProperty::Alpha:
            return [o] { return o->alpha(); };
        // Scale reads scaleX alone while its setter writes both axes, so an object scaled 1 by 3
        // becomes uniform at the first write.
        case TweenProperty::Scale:
        case TweenProperty::ScaleX:
            return [o] { return o->scaleX(); };
        case TweenProperty::ScaleY:
            return [o] { return o->scaleY(); };
        case TweenProperty::Rotation:
            return [o] { return o->rotation(); };
        case TweenProperty::Width:
            return [o] { return o->width(); };
        case TweenProperty::Height:
            return [o] { return o->height(); };
    }
    // Reached only by a value outside the enum, as each named property returns above. It reads as
    // 0, and the matching setter does nothing.
    return [] { return 0.f; };
}

Tween::Setter propertySetter(DisplayObject& object, TweenProperty property) {
    DisplayObject* o = &object;
    switch (property) {
        case TweenProperty::X:
            return [o](float v) { o->setX(v); };
        case TweenProperty::Y:
            return [o](float v) { o->setY(v); };
        case TweenProperty::Alpha:
            return [o](float v) { o->setAlpha(v); };
        case TweenProperty::Scale:
            return [o](float v) { o->setScale(v); };
        case TweenProperty::ScaleX:
            return [o](float v) { o->setScaleX(v); };
        case TweenProperty::ScaleY:
            return [o](float v) { o->setScaleY(v); };
        case TweenProperty::Rotation:
            return [o](float v) { o->setRotation(v); };
        // Goes through the virtual setWidth, so a TextField gets a wider box and a new layout
        // while other objects are scaled.
        case TweenProperty::Width:
            return [o](float v) { o->setWidth(v); };
        case TweenProperty::Height:
            return [o](float v) { o->setHeight(v); };
    }
    return [](float) {};
}

ObjectTween& ObjectTween::to(TweenProperty property, float endValue) {
    tween_->animate(propertyGetter(object_, property), propertySetter(object_, property), endValue);
    return *this;
}

ObjectTween tweenObject(Juggler& juggler, DisplayObject& object, double duration, Transition transition) {
    auto tween = juggler.tween(&object, duration, transition);
    // The juggler's target is only a key for removal; the token is what tells the tween that the
    // object is gone.
    tween->guard(object.lifetimeToken());
    return ObjectTween(std::move(tween), object);
}

}  // namespace veltrino::engine
