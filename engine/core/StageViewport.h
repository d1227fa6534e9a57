#pragma once

#include "engine/core/Matrix.h"
#include "engine/core/Point.h"

namespace veltrino::engine {

// The logical stage every screen lays itself out in, and the design box that is fitted into the window.
inline constexpr float kStageWidth = 720.f;
inline constexpr float kStageHeight = 1184.f;
inline constexpr float kDesignWidth = 760.f;
inline constexpr float kDesignHeight = 1180.f;

// Where the stage lands in a window: the design box scaled uniformly to fit ("show all") and centred,
// with bars on the free sides; the stage fills that box, so its x and y scales differ slightly.
struct StageViewport {
    float boxX = 0.f, boxY = 0.f, boxWidth = 0.f, boxHeight = 0.f;  // window pixels
    float scaleX = 0.f, scaleY = 0.f;                               // window pixels per stage unit

    [[nodiscard]] Matrix stageToWindow() const { return Matrix{scaleX, 0.f, 0.f, scaleY, boxX, boxY}; }
    [[nodiscard]] Point toWindow(Point stage) const { return stageToWindow().apply(stage); }
    // Points in the bars map outside 0..stage size; a window of no size maps everything to the origin.
    [[nodiscard]] Point toStage(Point window) const;
};

[[nodiscard]] StageViewport fitStage(float windowWidth, float windowHeight);

}  // namespace veltrino::engine
