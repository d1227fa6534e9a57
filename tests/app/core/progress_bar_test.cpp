/*
 * Checks the loading bar's layout, its fill and the lifetime of its logo. The bar derives its own
 * geometry from the width and height it is given, but puts the logo into a layer owned by the
 * caller, so that layer has to outlive the bar.
 */
#include "app/core/ProgressBar.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"

#include <gtest/gtest.h>

namespace veltrino::app {
namespace {

TEST(ProgressBarTest, GeometryFollowsTheSize) {
    engine::Sprite overlay;
    ProgressBar bar(175, 20, engine::TextureRegion{}, overlay);
    const float inset = 4.f;  // 20 % of the height
    EXPECT_FLOAT_EQ(bar.background().quadWidth(), 175.f);
    EXPECT_FLOAT_EQ(bar.background().quadHeight(), 20.f);
    EXPECT_FLOAT_EQ(bar.background().cornerRadius(), 2.f * inset);
    EXPECT_EQ(bar.background().topColor(), 0x000000u);
    EXPECT_FLOAT_EQ(bar.background().alpha(), 0.6f);
    // With a height of 20 the inset is 4 on each side, which leaves a fill of 167 by 12.
    EXPECT_FLOAT_EQ(bar.bar().quadWidth(), 175.f - 2.f * inset);
    EXPECT_FLOAT_EQ(bar.bar().quadHeight(), 20.f - 2.f * inset);
    EXPECT_FLOAT_EQ(bar.bar().x(), inset);
    EXPECT_FLOAT_EQ(bar.bar().y(), inset);
    EXPECT_EQ(bar.bar().topColor(), 0xEEEEEEu);
    EXPECT_EQ(bar.bar().bottomColor(), 0xAAAAAAu);
    // A new bar starts empty: its fill has full width but is scaled to nothing.
    EXPECT_FLOAT_EQ(bar.bar().scaleX(), 0.f);

    ASSERT_NE(bar.logo(), nullptr);
    // Centred on the 720 wide stage, at x 44. The texture region is empty here, so the logo's size
    // does not come from it.
    EXPECT_FLOAT_EQ(bar.logo()->x(), (720.f - 632.f) / 2.f);
    EXPECT_FLOAT_EQ(bar.logo()->y(), 490.f);
    EXPECT_FLOAT_EQ(bar.logo()->imageWidth(), 632.f);
    EXPECT_FLOAT_EQ(bar.logo()->imageHeight(), 155.f);
}

TEST(ProgressBarTest, RatioIsClampedAndScalesTheBar) {
    struct Case {
        double given, shown;
    };
    engine::Sprite overlay;
    ProgressBar bar(175, 20, engine::TextureRegion{}, overlay);
    // The values go down as well as up, so the bar must follow a falling ratio, and ratio()
    // returns the clamped value: 1.5 is kept as 1.
    for (const Case c : {Case{0.25, 0.25}, Case{1.5, 1.0}, Case{-0.2, 0.0}, Case{1.0, 1.0}, Case{0.0, 0.0}}) {
        bar.setRatio(c.given);
        EXPECT_EQ(bar.ratio(), c.shown) << c.given;
        EXPECT_FLOAT_EQ(bar.bar().scaleX(), static_cast<float>(c.shown)) << c.given;
    }
}

TEST(ProgressBarTest, TheLogoLeavesItsLayerWhenHiddenOrWithTheBar) {
    engine::Sprite overlay;
    {
        ProgressBar bar(175, 20, engine::TextureRegion{}, overlay);
        EXPECT_EQ(overlay.numChildren(), 1u);
        bar.hideLogo();
        EXPECT_EQ(bar.logo(), nullptr);
        EXPECT_EQ(overlay.numChildren(), 0u);
        // Hiding a second time must do nothing.
        bar.hideLogo();
    }
    { ProgressBar bar(175, 20, engine::TextureRegion{}, overlay); }
    EXPECT_EQ(overlay.numChildren(), 0u);
}

}  // namespace
}  // namespace veltrino::app
