#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/time/Juggler.h"
#include "engine/time/Tween.h"

#include <memory>

namespace veltrino::engine {

enum class TweenProperty { X, Y, Alpha, Scale, ScaleX, ScaleY, Rotation, Width, Height };

[[nodiscard]] Tween::Getter propertyGetter(DisplayObject& object, TweenProperty property);
[[nodiscard]] Tween::Setter propertySetter(DisplayObject& object, TweenProperty property);

// A tween of one display object, guarded by it: once the object is gone the tween ends silently.
//   tweenObject(juggler, logo, 0.5, Transition::EaseOutBack).to(TweenProperty::Y, 490)->onComplete(done);
class ObjectTween {
public:
    ObjectTween(std::shared_ptr<Tween> tween, DisplayObject& object)
        : tween_(std::move(tween)), object_(object) {}

    ObjectTween& to(TweenProperty property, float endValue);
    Tween* operator->() const { return tween_.get(); }
    [[nodiscard]] const std::shared_ptr<Tween>& tween() const { return tween_; }

private:
    std::shared_ptr<Tween> tween_;
    DisplayObject& object_;
};

// Adds the tween to `juggler`, with the object as its target for Juggler::removeTweens.
ObjectTween tweenObject(Juggler& juggler, DisplayObject& object, double duration,
                        Transition transition = Transition::Linear);

}  // namespace veltrino::engine
