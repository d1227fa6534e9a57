/*
 * Checks how the stage is fitted to a window and how points travel between the two spaces. A 760 x
 * 1180 design box is scaled evenly to fit inside the window and centred, and the 720 x 1184 stage
 * is then stretched over that box, so its two axes have slightly different scales.
 */
#include "engine/core/StageViewport.h"

#include <gtest/gtest.h>

namespace veltrino::engine {
namespace {

TEST(StageViewport, FitsTheDesignBoxShowingAllOfIt) {
    struct Case {
        float width, height;
        Rect box;
    };
    // The smaller ratio wins. For 380 x 1000 the ratios are 0.5 and about 0.85, so the box is 380
    // x 590 and (1000 - 590) / 2 = 205 is left above it.
    const Case cases[] = {
        {760.f, 1180.f, {0.f, 0.f, 760.f, 1180.f}},      // fills the window
        {1000.f, 1180.f, {120.f, 0.f, 760.f, 1180.f}},   // wider: bars left and right
        {760.f, 1500.f, {0.f, 160.f, 760.f, 1180.f}},    // taller: bars above and below
        {380.f, 1000.f, {0.f, 205.f, 380.f, 590.f}},     // half size, taller
        {2280.f, 2360.f, {380.f, 0.f, 1520.f, 2360.f}},  // double size, wider
    };
    for (const Case& c : cases) {
        const StageViewport fit = fitStage(c.width, c.height);
        EXPECT_FLOAT_EQ(fit.boxX, c.box.x) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(fit.boxY, c.box.y) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(fit.boxWidth, c.box.width) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(fit.boxHeight, c.box.height) << c.width << "x" << c.height;
        // The 720 x 1184 stage fills the box: slightly wider than square units.
        EXPECT_FLOAT_EQ(fit.scaleX, c.box.width / 720.f);
        EXPECT_FLOAT_EQ(fit.scaleY, c.box.height / 1184.f);
        const Point corner = fit.toWindow({720.f, 1184.f});
        EXPECT_FLOAT_EQ(corner.x, c.box.right());
        EXPECT_FLOAT_EQ(corner.y, c.box.bottom());
    }
}

TEST(StageViewport, ConvertsWindowPixelsToStageUnitsAndBack) {
    const StageViewport fit = fitStage(1000.f, 1180.f);
    const Point centre = fit.toStage({500.f, 590.f});
    EXPECT_FLOAT_EQ(centre.x, 360.f);
    EXPECT_FLOAT_EQ(centre.y, 592.f);
    // Points in the bars are not clamped: x = 60 lies 60 pixels left of the box and comes out at
    // about -57 stage units.
    const Point bar = fit.toStage({60.f, 10.f});
    EXPECT_LT(bar.x, 0.f);
    const Point back = fit.toWindow(fit.toStage({321.f, 456.f}));
    EXPECT_NEAR(back.x, 321.f, 1e-3f);
    EXPECT_NEAR(back.y, 456.f, 1e-3f);
}

TEST(StageViewport, AWindowOfNoSizeMapsEverythingToTheOrigin) {
    // One side of zero or less is enough to empty the box. Its scale is then no use as a divisor,
    // so toStage() has to answer with the origin.
    for (const auto& [w, h] : {std::pair{0.f, 0.f}, std::pair{0.f, 800.f}, std::pair{-5.f, 800.f}}) {
        const StageViewport fit = fitStage(w, h);
        EXPECT_FLOAT_EQ(fit.boxWidth, 0.f);
        EXPECT_EQ(fit.toStage({10.f, 10.f}), (Point{0.f, 0.f}));
    }
}

}  // namespace
}  // namespace veltrino::engine
