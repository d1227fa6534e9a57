/*
 * Drives display objects through tweens on a juggler whose time is advanced by hand. One test runs
 * each listed property to its end value; the other drops the object halfway and expects the tween
 * to stop without writing or reporting completion.
 */
#include "engine/display/ObjectTween.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

#include <gtest/gtest.h>

namespace veltrino::engine {
namespace {

TEST(ObjectTween, EveryPropertyReachesItsEndValue) {
    struct Case {
        TweenProperty property;
        float end;
        float (*read)(const DisplayObject&);
    };
    const Case cases[] = {
        {TweenProperty::X, 40.f, [](const DisplayObject& o) { return o.x(); }},
        {TweenProperty::Y, -8.f, [](const DisplayObject& o) { return o.y(); }},
        {TweenProperty::Alpha, 0.25f, [](const DisplayObject& o) { return o.alpha(); }},
        {TweenProperty::Scale, 3.f, [](const DisplayObject& o) { return o.scaleY(); }},
        {TweenProperty::ScaleX, 2.f, [](const DisplayObject& o) { return o.scaleX(); }},
        {TweenProperty::ScaleY, 0.5f, [](const DisplayObject& o) { return o.scaleY(); }},
        {TweenProperty::Rotation, 1.f, [](const DisplayObject& o) { return o.rotation(); }},
        {TweenProperty::Width, 30.f, [](const DisplayObject& o) { return o.width(); }},
        {TweenProperty::Height, 5.f, [](const DisplayObject& o) { return o.height(); }},
    };
    for (const Case& c : cases) {
        Sprite parent;
        Juggler juggler;
        // The parent holds the only lasting shared pointer to the quad; the reference is good
        // while the parent lives.
        auto& quad = parent.addChild(std::make_shared<Quad>(10.f, 10.f));
        tweenObject(juggler, quad, 1.0).to(c.property, c.end);
        // Two halves add up to exactly the one-second duration, so the end is reached after a step
        // in between.
        juggler.advanceTime(0.5);
        juggler.advanceTime(0.5);
        EXPECT_NEAR(c.read(quad), c.end, 1e-4f) << static_cast<int>(c.property);
    }
}

TEST(ObjectTween, EndsSilentlyOnceTheObjectIsGone) {
    Juggler juggler;
    bool completed = false;
    auto quad = std::make_shared<Quad>(10.f, 10.f);
    tweenObject(juggler, *quad, 1.0).to(TweenProperty::X, 100.f)->onComplete([&] { completed = true; });
    juggler.advanceTime(0.5);
    // Halfway through, x is 0.5 * 100 = 50, which shows the tween was live before the object went.
    EXPECT_NEAR(quad->x(), 50.f, 1e-3f);
    EXPECT_TRUE(juggler.containsTweens(quad.get()));
    // Releases the last owner: the running tween must not keep the quad alive.
    quad.reset();
    juggler.advanceTime(1.0);  // would write through a dangling pointer if unguarded
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace veltrino::engine
