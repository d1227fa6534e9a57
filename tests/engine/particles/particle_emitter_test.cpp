/*
 * Renders a ParticleEmitter through a Painter into a headless device and checks the vertices,
 * indices and blend mode that arrive there. Each test uses the same nearly motionless description,
 * starts the emitter and advances it by a tiny step, so that exactly one particle exists and its
 * corners can be worked out by hand. Bounds and hit testing are checked without drawing.
 */
#include "engine/display/Sprite.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/HeadlessRenderDevice.h"
#include "engine/render/Painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

namespace veltrino::engine {
namespace {

// Still particles of size 20 in one orange tint, living long enough to stay put during a test.
ParticleDescription stillGlow(int blendDestination) {
    ParticleDescription d;
    // Four particles over a lifespan of 10 s make 0.4 births per second, one every 2.5 s. A step
    // of 0.001 s therefore yields only the particle born at time 0.
    d.maxParticles = 4;
    d.lifespan = 10.f;
    d.startSize = d.finishSize = 20.f;
    d.startColor = d.finishColor = {1.f, 0.5f, 0.f, 1.f};
    d.blendFuncDestination = blendDestination;
    return d;
}

struct EmitterFixture : ::testing::Test {
    // Members are initialised in this order and depend on it: the painter needs the device, and
    // the region needs both the device and the pixels.
    HeadlessRenderDevice device;
    Painter painter{device};
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(64 * 16 * 4, 255);
    // The particle picture is the second 16x16 cell of a 64x16 atlas.
    TextureRegion region{device.createTexture(64, 16, pixels.data()), 16, 0, 16, 16};

    const HeadlessRenderDevice::Batch& drawOnce(DisplayObject& root) {
        device.beginFrame(0);
        painter.begin(Matrix{});
        root.render(painter);
        painter.end();
        // A fatal check cannot be used in a function that returns a value, so a wrong batch count
        // is only recorded here.
        EXPECT_EQ(device.batches().size(), 1u);
        return device.batches().front();
    }
};

TEST_F(EmitterFixture, DrawsEachParticleAsATintedQuadOfItsTextureRegion) {
    auto emitter = std::make_shared<ParticleEmitter>(stillGlow(1), region, 1);
    emitter->setEmitterPosition(100.f, 50.f);
    emitter->start();
    emitter->advanceTime(0.001);

    const auto& batch = drawOnce(*emitter);
    EXPECT_EQ(batch.texture, region.texture.get());
    EXPECT_EQ(batch.blend, BlendMode::Add);  // blendFuncDestination 1
    ASSERT_EQ(batch.vertices.size(), 4u);
    // Two triangles that share the edge between vertices 1 and 2.
    EXPECT_EQ(batch.indices, (std::vector<int>{0, 1, 2, 1, 3, 2}));
    const Vertex& topLeft = batch.vertices[0];
    const Vertex& bottomRight = batch.vertices[3];
    // The particle is centred at (100, 50) with half a size of 10, which gives x 90 to 110 and y
    // 40 to 60.
    EXPECT_FLOAT_EQ(topLeft.x, 90.f);
    EXPECT_FLOAT_EQ(topLeft.y, 40.f);
    EXPECT_FLOAT_EQ(bottomRight.x, 110.f);
    EXPECT_FLOAT_EQ(bottomRight.y, 60.f);
    // The cell covers x 16 to 32 of 64, so u runs from 0.25 to 0.5. It fills the full height of
    // 16, so v ends at 1.
    EXPECT_FLOAT_EQ(topLeft.u, 0.25f);
    EXPECT_FLOAT_EQ(bottomRight.u, 0.5f);
    EXPECT_FLOAT_EQ(bottomRight.v, 1.f);
    // Green 0.5 becomes 127.5 on the byte scale and is rounded up to 128.
    EXPECT_EQ((std::vector<int>{topLeft.r, topLeft.g, topLeft.b, topLeft.a}),
              (std::vector<int>{255, 128, 0, 255}));
}

TEST_F(EmitterFixture, FollowsItsParentsTransformRotationAndAlpha) {
    ParticleDescription d = stillGlow(771);
    d.rotationStart = d.rotationEnd = 90.f;
    Sprite layer;
    layer.setPosition(1000.f, 0.f);
    layer.setAlpha(0.5f);
    // addChild returns a reference to the child, which the layer keeps alive.
    auto& emitter = layer.addChild(std::make_shared<ParticleEmitter>(d, region, 2));
    emitter.start();
    emitter.advanceTime(0.001);

    const auto& batch = drawOnce(layer);
    EXPECT_EQ(batch.blend, BlendMode::Normal);
    const Vertex& firstCorner = batch.vertices[0];  // (-10, -10) turned a quarter: (10, -10)
    // The layer's offset of 1000 is added to the turned corner's 10.
    EXPECT_NEAR(firstCorner.x, 1010.f, 1e-3);
    EXPECT_NEAR(firstCorner.y, -10.f, 1e-3);
    // The layer's alpha of 0.5 multiplies the particle's 1, again 127.5 rounded to 128.
    EXPECT_EQ(firstCorner.a, 128);
}

TEST_F(EmitterFixture, TakesNoTouchesAndItsBoundsCoverTheParticles) {
    auto emitter = std::make_shared<ParticleEmitter>(stillGlow(1), region, 3);
    emitter->setEmitterPosition(100.f, 50.f);
    // Without particles the bounds are an empty rectangle at the emitter position, not at the
    // origin.
    EXPECT_EQ(emitter->bounds(), (Rect{100.f, 50.f, 0.f, 0.f}));
    emitter->start();
    emitter->advanceTime(0.001);
    const Rect bounds = emitter->bounds();
    // Inequalities, because the bounds may be larger than the particle but must not cut it off.
    EXPECT_LE(bounds.x, 90.f);
    EXPECT_GE(bounds.right(), 110.f);
    EXPECT_EQ(emitter->hitTest(Point{100.f, 50.f}), nullptr);
}

}  // namespace
}  // namespace veltrino::engine
