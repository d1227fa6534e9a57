/*
 * Builds small trees of sprites and quads and checks how they map points and bounds, how children
 * are ordered, moved and released, and how sizes and alpha are set. Expected coordinates are
 * worked out by hand from position, pivot, scale and rotation. Children are held by shared
 * pointers while the parent link is read as a plain pointer, so several tests watch what happens
 * to that link.
 */
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace veltrino::engine {
namespace {

void expectPoint(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(DisplayTree, TransformsComposePivotScaleRotationAndPositionDownTheTree) {
    Sprite root;
    auto group = std::make_shared<Sprite>();
    group->setPosition(100.f, 50.f);
    group->setScale(2.f);
    auto quad = std::make_shared<Quad>(10.f, 20.f);
    quad->setPivot(5.f, 10.f);  // its centre sits at (x, y)
    quad->setPosition(10.f, 10.f);
    quad->setRotation(std::numbers::pi_v<float> / 2.f);
    root.addChild(group).addChild(quad);

    // The pivot lands on the quad's position whatever the rotation: 10 * 2 + 100 = 120 and 10 * 2
    // + 50 = 70.
    expectPoint(quad->localToGlobal({5.f, 10.f}), {120.f, 70.f});
    // The quad's top-left corner is 5 left and 10 up of the pivot; a quarter turn clockwise puts it
    // 10 right and 5 up, doubled by the group.
    expectPoint(quad->localToGlobal({0.f, 0.f}), {140.f, 60.f});
    expectPoint(quad->globalToLocal(quad->localToGlobal({3.f, 4.f})), {3.f, 4.f});

    // The quarter turn makes the 10x20 quad 20x10 and the group doubles it to 40x20; around the
    // centre (120, 70) that starts at (100, 60).
    const Rect inRoot = quad->bounds(nullptr);
    EXPECT_NEAR(inRoot.x, 100.f, 1e-3f);
    EXPECT_NEAR(inRoot.y, 60.f, 1e-3f);
    EXPECT_NEAR(inRoot.width, 40.f, 1e-3f);
    EXPECT_NEAR(inRoot.height, 20.f, 1e-3f);
    // Measured in the group's own space, the doubling drops out and the width is 20.
    const Rect inGroup = quad->bounds(group.get());
    EXPECT_NEAR(inGroup.width, 20.f, 1e-3f);
    EXPECT_NEAR(group->bounds().width, 40.f, 1e-3f);
}

TEST(DisplayTree, ChildrenKeepOrderAndMoveBetweenParents) {
    Sprite a, b;
    auto first = std::make_shared<Quad>(1.f, 1.f);
    auto second = std::make_shared<Quad>(1.f, 1.f);
    auto third = std::make_shared<Quad>(1.f, 1.f);
    first->setName("first");
    a.addChild(first);
    a.addChild(second);
    a.addChildAt(third, 0);
    EXPECT_EQ(a.childAt(0), third.get());
    EXPECT_EQ(a.childIndex(*first), 1u);
    EXPECT_EQ(a.childByName("first"), first.get());

    // An index past the end is clamped to the last place, here 2.
    a.setChildIndex(*third, 99);
    EXPECT_EQ(a.childAt(2), third.get());

    // Adding to a new parent also takes the child out of the old one.
    b.addChild(first);
    EXPECT_EQ(first->parent(), &b);
    EXPECT_EQ(a.numChildren(), 2u);
    // For an object that is not a child, the answer is the number of children, one past the last
    // valid index.
    EXPECT_EQ(a.childIndex(*first), a.numChildren());

    second->removeFromParent();
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(a.removeChild(*second), nullptr);
    EXPECT_EQ(a.numChildren(), 1u);
}

// Both refusals are silent: no exception, and the tree stays as it was.
TEST(DisplayTree, RefusesToMakeCycles) {
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    outer->addChild(inner);
    inner->addChild(outer);
    inner->addChild(inner);
    EXPECT_EQ(outer->parent(), nullptr);
    EXPECT_EQ(inner->numChildren(), 0u);
}

TEST(DisplayTree, ReleasedParentLeavesHeldChildStandingAlone) {
    auto child = std::make_shared<Quad>(1.f, 1.f);
    {
        Sprite parent;
        parent.addChild(child);
    }
    // The child outlives its parent, so the link has to be cleared or it would dangle.
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(&child->root(), child.get());
}

TEST(DisplayTree, WidthAndHeightScaleTheObject) {
    Sprite group;
    auto quad = std::make_shared<Quad>(50.f, 20.f);
    group.addChild(quad);
    quad->setWidth(100.f);
    EXPECT_FLOAT_EQ(quad->scaleX(), 2.f);
    // At scale 0 the current height is 0 and cannot be used as a divisor; the new scale must come
    // from the unscaled height, 40 / 20 = 2.
    quad->setScaleY(0.f);
    quad->setHeight(40.f);
    EXPECT_FLOAT_EQ(quad->scaleY(), 2.f);
    EXPECT_FLOAT_EQ(group.width(), 100.f);
}

TEST(DisplayTree, AlphaIsClampedAndCollapsedObjectsMapNothingBack) {
    Quad quad(10.f, 10.f);
    quad.setAlpha(1.5f);
    EXPECT_FLOAT_EQ(quad.alpha(), 1.f);
    quad.setAlpha(-1.f);
    EXPECT_FLOAT_EQ(quad.alpha(), 0.f);

    // Scale 0 has no inverse, so the mapped point has to fall outside the quad; otherwise a
    // collapsed object could be hit.
    quad.setScale(0.f);
    const Point back = quad.globalToLocal({0.f, 0.f});
    EXPECT_FALSE((Rect{0.f, 0.f, 10.f, 10.f}.contains(back)));
}

}  // namespace
}  // namespace veltrino::engine
