/*
 * Checks how triangles are cut to a rectangle and how a scrolling column stacks, scrolls and
 * glides. The clip tests are plain calls on vertex and index lists. The column tests use two
 * fixtures, the second built on the first: one puts an empty column on the stage, the other fills
 * it and turns gliding on. Glides depend on the time between touch moves as well as their
 * distance, so flicks are played frame by frame.
 */
#include "WidgetFixture.h"
#include "engine/display/Quad.h"
#include "engine/render/TriangleClip.h"
#include "engine/widgets/ScrollContainer.h"
#include "engine/widgets/TextButton.h"

#include <vector>

namespace veltrino::engine {
namespace {

Vertex at(float x, float y, float u, float v, std::uint8_t grey = 255) {
    return {x, y, grey, grey, grey, 255, u, v};
}

TEST(TriangleClip, AnUprightQuadIsCutToTheRectAndStaysAQuadInPainterOrder) {
    const Vertex quad[] = {at(0, 0, 0, 0, 0), at(100, 0, 1, 0, 0), at(0, 100, 0, 1, 200),
                           at(100, 100, 1, 1, 200)};
    const int indices[] = {0, 1, 2, 1, 3, 2};
    std::vector<Vertex> out;
    std::vector<int> outIndices;
    // The overlap runs from x 50 to 100 and y 0 to 50. The cut at y 50 is halfway down, so v is
    // 0.5 and grey is halfway from 0 to 200, giving 100.
    clipTriangles(quad, indices, Rect{50.f, -10.f, 100.f, 60.f}, out, outIndices);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(outIndices, (std::vector<int>{0, 1, 2, 1, 3, 2}));
    EXPECT_FLOAT_EQ(out[0].x, 50.f);
    EXPECT_FLOAT_EQ(out[0].u, 0.5f);
    EXPECT_FLOAT_EQ(out[3].y, 50.f);
    EXPECT_FLOAT_EQ(out[3].v, 0.5f);
    EXPECT_EQ(out[3].r, 100) << "colour interpolated at the cut";

    out.clear();
    outIndices.clear();
    clipTriangles(quad, indices, Rect{200.f, 0.f, 10.f, 10.f}, out, outIndices);
    EXPECT_TRUE(out.empty() && outIndices.empty());
}

TEST(TriangleClip, AnyTriangleIsCutIntoAFanInsideTheRect) {
    const Vertex triangle[] = {at(0, 0, 0, 0), at(100, 0, 1, 0), at(0, 100, 0, 1)};
    const int indices[] = {0, 1, 2};
    std::vector<Vertex> out;
    std::vector<int> outIndices;
    const Rect clip{20.f, 20.f, 100.f, 100.f};
    // The long side is the line x + y = 100, so the part inside the rect has its corners at (20,
    // 20), (80, 20) and (20, 80).
    clipTriangles(triangle, indices, clip, out, outIndices);
    ASSERT_EQ(out.size(), 3u);  // only the corner of the triangle that pokes into the rect
    for (const Vertex& v : out) {
        EXPECT_GE(v.x, 20.f - 1e-4f);
        EXPECT_GE(v.y, 20.f - 1e-4f);
        EXPECT_LE(v.x + v.y, 100.f + 1e-3f);
    }
    EXPECT_EQ(outIndices.size(), 3u);
}

class ScrollContainerTest : public WidgetTest {
protected:
    void SetUp() override {
        column->setPosition(100.f, 100.f);
        stage.screenLayer().addChild(column);
    }
    std::shared_ptr<ScrollContainer> column = std::make_shared<ScrollContainer>(500.f, 600.f, 30.f);
};

TEST_F(ScrollContainerTest, ItemsStackWithTheGapCentredAcrossTheWidth) {
    auto wide = std::make_shared<Quad>(400.f, 200.f);
    auto narrow = std::make_shared<Quad>(100.f, 50.f);
    auto pivoted = std::make_shared<Quad>(200.f, 100.f);
    pivoted->setPivot(100.f, 50.f);
    for (const auto& item : {wide, narrow, pivoted}) column->addItem(item);
    // Each x is half the spare width: (500 - 400) / 2 = 50. Each y is the previous bottom plus the
    // gap of 30, so 0, 230 and 310. The pivot shifts nothing, since it is the bounds that are
    // placed.
    EXPECT_EQ(wide->bounds(), (Rect{50.f, 0.f, 400.f, 200.f}));
    EXPECT_EQ(narrow->bounds(), (Rect{200.f, 230.f, 100.f, 50.f}));
    EXPECT_EQ(pivoted->bounds(), (Rect{150.f, 310.f, 200.f, 100.f}));
    EXPECT_EQ(column->maxScroll(), 0.f);

    // The stack becomes 200 + 30 + 500 + 30 + 100 = 860 high, so 260 is left to scroll in a column
    // of 600. The resize is followed by an explicit layout(); removeItem() needs none.
    narrow->setSize(100.f, 500.f);
    column->layout();
    EXPECT_EQ(pivoted->bounds().y, 760.f);
    EXPECT_EQ(column->maxScroll(), 260.f);
    column->removeItem(*narrow);
    EXPECT_EQ(pivoted->bounds().y, 230.f);
    EXPECT_EQ(column->maxScroll(), 0.f);
}

TEST_F(ScrollContainerTest, AButtonInTheColumnFiresOnATapButNotWhenTheFingerScrolls) {
    std::vector<std::shared_ptr<Button>> buttons;
    int fired = 0;
    for (int i = 0; i < 6; ++i) {
        buttons.push_back(makeTextButton("Buy", 400.f, 150.f, fonts, buttonLooks::kConfirm));
        buttons.back()->triggered().connect([&] { ++fired; });
        column->addItem(buttons.back());
    }
    const Point first = centreOf(*buttons[0]);
    drag(first, {first.x, first.y - 200.f});
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(column->scrollPosition(), 200.f - Scroller::kDragThreshold, 1.f);
    // Measured after the drag, because scrolling has moved the button.
    const Point second = centreOf(*buttons[1]);
    tap(second.x, second.y);
    EXPECT_EQ(fired, 1);
}

class GlideTest : public ScrollContainerTest {
protected:
    void SetUp() override {
        ScrollContainerTest::SetUp();
        // Twenty items of 170 with 19 gaps of 30 make 3970, which leaves 3370 to scroll in a
        // column 600 high.
        for (int i = 0; i < 20; ++i) column->addItem(std::make_shared<Quad>(300.f, 170.f));
        column->enableGlide(frames.juggler());
    }
    // A finger moving up `perFrame` units each frame for `frames`, lifted after `rest` seconds still.
    void flick(float perFrame, int count, double rest = 0.0) {
        float y = 650.f;
        stage.touches().onPointer(0, TouchPhase::Began, 360.f, y);
        for (int i = 0; i < count; ++i) {
            // Time moves before each touch so that the moves are a frame apart: 20 units a frame
            // is 1200 a second. Without it they would all fall at the same instant.
            advance(1.0 / 60.0);
            y -= perFrame;
            stage.touches().onPointer(0, TouchPhase::Moved, 360.f, y);
        }
        advance(rest);
        stage.touches().onPointer(0, TouchPhase::Ended, 360.f, y);
    }
};

TEST_F(GlideTest, AFlickGlidesOnSlowsAndStops) {
    flick(20.f, 6);
    const float released = column->scrollPosition();
    ASSERT_TRUE(column->isGliding());
    advance(0.1);
    const float early = column->scrollPosition() - released;
    EXPECT_GT(early, 0.f);
    advance(0.1);
    EXPECT_LT(column->scrollPosition() - released - early, early) << "slower in the second tenth";
    advance(3.0);
    EXPECT_FALSE(column->isGliding());
    const float stopped = column->scrollPosition();
    advance(1.0);
    EXPECT_EQ(column->scrollPosition(), stopped);
}

TEST_F(GlideTest, TheEndStopsAGlideAndSoDoATouchARestingFingerAndTheWheel) {
    // Twenty moves of 200 make 4000, more than the column can scroll.
    flick(200.f, 20);
    advance(5.0);
    EXPECT_EQ(column->scrollPosition(), column->maxScroll());
    EXPECT_FALSE(column->isGliding());

    column->setScrollPosition(0.f);
    flick(20.f, 6, 0.3);
    EXPECT_FALSE(column->isGliding()) << "the finger stopped before it lifted";

    flick(20.f, 6);
    ASSERT_TRUE(column->isGliding());
    stage.touches().onPointer(0, TouchPhase::Began, 360.f, 500.f);
    EXPECT_FALSE(column->isGliding());
    stage.touches().onPointer(0, TouchPhase::Ended, 360.f, 500.f);

    flick(20.f, 6);
    ASSERT_TRUE(column->isGliding());
    const float before = column->scrollPosition();
    column->scrollByWheel(1.f);
    EXPECT_FALSE(column->isGliding());
    EXPECT_EQ(column->scrollPosition(), before - Scroller::kWheelStep);
}

}  // namespace
}  // namespace veltrino::engine
