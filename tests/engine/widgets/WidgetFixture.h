#pragma once

#include "engine/render/HeadlessRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/screens/Stage.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/FrameStepping.h"
#include "engine/widgets/WidgetStyle.h"
#include "tests/engine/text/TestFont.h"

#include <gtest/gtest.h>

namespace veltrino::engine {

// A stage with the app's frame clock, driven by hand: touches at stage coordinates, time in frames.
class WidgetTest : public ::testing::Test {
protected:
    void tap(float x, float y, int id = 0) {
        stage.touches().onPointer(id, TouchPhase::Began, x, y);
        stage.touches().onPointer(id, TouchPhase::Ended, x, y);
    }
    // Down at `from`, through the steps, up at the last point.
    void drag(Point from, Point to, int steps = 5, int id = 0) {
        stage.touches().onPointer(id, TouchPhase::Began, from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            stage.touches().onPointer(id, TouchPhase::Moved, from.x + (to.x - from.x) * t,
                                      from.y + (to.y - from.y) * t);
        }
        stage.touches().onPointer(id, TouchPhase::Ended, to.x, to.y);
    }
    void advance(double seconds) { advanceFrames(frames, clock, seconds); }
    // Draws a frame and returns the headless device's batches.
    const std::vector<HeadlessRenderDevice::Batch>& render() {
        renderer.render(stage, stage.color());
        return device.batches();
    }
    static Point centreOf(const DisplayObject& object) {
        const Rect box = object.bounds(nullptr);
        return {box.x + box.width / 2.f, box.y + box.height / 2.f};
    }

    HeadlessRenderDevice device;
    Renderer renderer{device};
    ManualClock clock;
    FrameLoop frames{clock};
    Stage stage;
    // Two instances of the test font, so a test can tell which face drew a glyph.
    WidgetFonts fonts{makeTestFont(device), makeTestFont(device)};
};

}  // namespace veltrino::engine
