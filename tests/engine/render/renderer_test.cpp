/*
 * Renders small scenes into a headless device and reads back the batches it recorded, so drawing
 * is checked as vertices, indices, textures and blend modes. Most tests fill the root of a Scene
 * and go through the Renderer, which fits the stage to the output. The shape tests use paintAlone
 * instead, which drives a Painter with an identity matrix so that object units equal output
 * pixels. The batches belong to the device and describe its latest frame, so they have to be read
 * before the next one is drawn.
 */
#include "engine/render/Renderer.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/render/HeadlessRenderDevice.h"
#include "engine/render/Painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace veltrino::engine {
namespace {

struct Scene {
    // The member order matters: the renderer and both textures are made from the device, so it has
    // to be constructed first.
    HeadlessRenderDevice device{720, 1184};
    Renderer renderer{device};
    Sprite root;
    std::shared_ptr<Texture> a = texture(64, 64);
    std::shared_ptr<Texture> b = texture(64, 64);

    std::shared_ptr<Texture> texture(int w, int h) {
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4), 255);
        return device.createTexture(w, h, pixels.data());
    }
    // The parent owns the new image, so the returned reference is good only while the parent keeps
    // that child.
    Image& image(const std::shared_ptr<Texture>& t, Sprite& parent) {
        return parent.addChild(std::make_shared<Image>(TextureRegion{t, 0, 0, 16, 16}));
    }
    const std::vector<HeadlessRenderDevice::Batch>& render() {
        renderer.render(root, 0x123456);
        return device.batches();
    }
};

// Each letter is one child: a/b an image of texture a/b, q a plain quad, + an image of a drawn additively.
std::vector<const Texture*> batchTextures(const char* children, int& calls) {
    // The scene and its textures end with this call, so the returned pointers are fit for counting
    // batches, not for dereferencing.
    Scene s;
    for (const char* c = children; *c != 0; ++c) {
        if (*c == 'q') {
            s.root.addChild(std::make_shared<Quad>(4.f, 4.f));
        } else {
            Image& image = s.image(*c == 'b' ? s.b : s.a, s.root);
            if (*c == '+') image.setBlendMode(BlendMode::Add);
        }
    }
    std::vector<const Texture*> result;
    for (const auto& batch : s.render()) result.push_back(batch.texture);
    calls = s.renderer.lastDrawCalls();
    return result;
}

TEST(Renderer, ConsecutiveMeshesOfOneTextureAndBlendShareACall) {
    struct Case {
        const char* children;
        std::size_t calls;
    };
    // Drawing order is kept, so "aba" needs three calls although two images share a texture. A
    // plain quad has no texture and splits "aqa" the same way, while "aa++a" splits on the blend
    // mode alone.
    const Case cases[] = {
        {"", 0}, {"aaaaa", 1}, {"aba", 3}, {"aabb", 2}, {"qqq", 1}, {"aqa", 3}, {"aa++a", 3},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the empty scene's expected 0 must really have been written.
        int calls = -1;
        const auto textures = batchTextures(c.children, calls);
        EXPECT_EQ(textures.size(), c.calls) << c.children;
        EXPECT_EQ(calls, static_cast<int>(c.calls)) << c.children;
    }
    Scene s;
    for (int i = 0; i < 5; ++i) s.image(s.a, s.root).setX(static_cast<float>(i * 20));
    const auto& batches = s.render();
    ASSERT_EQ(batches.size(), 1u);
    // Each image adds 4 vertices and 6 indices. The fifth image's vertices start at 16, so its
    // last local index, 2, becomes 18.
    EXPECT_EQ(batches[0].vertices.size(), 20u);
    EXPECT_EQ(batches[0].indices.size(), 30u);
    EXPECT_EQ(batches[0].indices.back(), 18);  // indices point into the merged vertices
    EXPECT_EQ(s.device.clearColor(), 0x123456u);
    EXPECT_EQ(s.device.framesEnded(), 1);
}

TEST(Renderer, AlphaMultipliesDownAndHiddenObjectsAreSkipped) {
    Scene s;
    auto group = std::make_shared<Sprite>();
    group->setAlpha(0.5f);
    Image& faded = s.image(s.a, *group);
    faded.setAlpha(0.5f);
    // Texture b is used only by images that must not show: one invisible, one with alpha 0, one
    // under an invisible parent. If any of them were drawn, it would add a second batch.
    s.image(s.b, *group).setVisible(false);
    s.image(s.b, *group).setAlpha(0.f);
    auto hidden = std::make_shared<Sprite>();
    hidden->setVisible(false);
    s.image(s.b, *hidden);
    s.root.addChild(group);
    s.root.addChild(hidden);

    const auto& batches = s.render();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, s.a.get());
    EXPECT_EQ(batches[0].vertices[0].a, 64);  // 255 * 0.25, rounded
    // Only the alpha channel carries the fade; the colour is not multiplied by it.
    EXPECT_EQ(batches[0].vertices[0].r, 255);
}

TEST(Renderer, VerticesAreInOutputPixelsThroughTheFittedStage) {
    struct Case {
        int width, height;
        float x0, y0;  // where stage point (100, 200) lands
    };
    // The group at (50, 150) and the image at (50, 50) add up to stage point (100, 200). A 1000
    // pixel wide window leaves (1000 - 760) / 2 = 120 for the left bar, which is added after
    // scaling.
    const Case cases[] = {
        {760, 1180, 100.f * 760.f / 720.f, 200.f * 1180.f / 1184.f},
        {1520, 2360, 200.f * 760.f / 720.f, 400.f * 1180.f / 1184.f},
        {1000, 1180, 120.f + 100.f * 760.f / 720.f, 200.f * 1180.f / 1184.f},  // bars left and right
    };
    for (const Case& c : cases) {
        Scene s;
        s.device.resize(c.width, c.height);
        auto group = std::make_shared<Sprite>();
        group->setPosition(50.f, 150.f);
        Image& image = s.image(s.a, *group);
        image.setPosition(50.f, 50.f);
        image.setColor(0xFF8000);
        s.root.addChild(group);
        const auto& batches = s.render();
        ASSERT_EQ(batches.size(), 1u);
        const Vertex& first = batches[0].vertices[0];
        EXPECT_NEAR(first.x, c.x0, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(first.y, c.y0, 1e-3f) << c.width << "x" << c.height;
        EXPECT_EQ(first.g, 0x80);
        // Vertex 0 is the top left corner and vertex 3 the bottom right, here 16 pixels into a 64
        // pixel texture.
        EXPECT_FLOAT_EQ(batches[0].vertices[3].u, 16.f / 64.f);
    }
}

// Draws one object with its own space as output pixels.
const HeadlessRenderDevice::Batch& paintAlone(Scene& s, DisplayObject& object) {
    // Each call begins a new frame, so a batch reference from an earlier call must not be read
    // afterwards. An object that draws nothing makes at(0) throw.
    Painter painter(s.device);
    s.device.beginFrame(0);
    painter.begin(Matrix{});
    object.render(painter);
    painter.end();
    return s.device.batches().at(0);
}

TEST(Renderer, TrimmedFrameDrawsWhereItSatBeforeTrimming) {
    Scene s;
    // 10x10 pixels cut from a 20x20 frame, 4 in from the left and 6 from the top.
    Image image(TextureRegion{s.a, 8, 8, 10, 10, -4, -6, 20, 20});
    EXPECT_FLOAT_EQ(image.width(), 20.f);
    image.setSize(40.f, 40.f);
    const auto& v = paintAlone(s, image).vertices;
    // Doubling the 20 unit frame to 40 doubles the trim offsets too: left 4 x 2 = 8, top 6 x 2 =
    // 12, right (4 + 10) x 2 = 28, bottom (6 + 10) x 2 = 32. Texture coordinates ignore the scale
    // and span pixels 8 to 18.
    EXPECT_FLOAT_EQ(v[0].x, 8.f);
    EXPECT_FLOAT_EQ(v[0].y, 12.f);
    EXPECT_FLOAT_EQ(v[3].x, 28.f);
    EXPECT_FLOAT_EQ(v[3].y, 32.f);
    EXPECT_FLOAT_EQ(v[0].u, 8.f / 64.f);
    EXPECT_FLOAT_EQ(v[3].v, 18.f / 64.f);
}

TEST(Renderer, QuadsGradeVerticallyAndRoundTheirCorners) {
    Scene s;
    Quad quad(100.f, 50.f);
    quad.setGradient(0xEEEEEE, 0xAAAAAA);
    const auto& square = paintAlone(s, quad);
    ASSERT_EQ(square.vertices.size(), 4u);
    EXPECT_EQ(square.texture, nullptr);
    EXPECT_EQ(square.vertices[0].r, 0xEE);
    EXPECT_EQ(square.vertices[3].r, 0xAA);

    // With radius 10 the middle of each corner arc lies about 2.9 units in from both sides, so no
    // vertex should be within 2 units of two sides at once. The gradient must still follow height:
    // at y = 25 red is halfway between 0xEE and 0xAA, which is 204.
    quad.setCornerRadius(10.f);
    const auto& rounded = paintAlone(s, quad);
    EXPECT_EQ(rounded.indices.size() % 3, 0u);
    EXPECT_GT(rounded.indices.size(), 4u * 3);
    for (const Vertex& v : rounded.vertices) {
        EXPECT_TRUE((Rect{0.f, 0.f, 100.f, 50.f}.contains({v.x, v.y}))) << v.x << "," << v.y;
        // Cut-off corners: nothing near the corner points themselves.
        EXPECT_FALSE((v.x < 2.f || v.x > 98.f) && (v.y < 2.f || v.y > 48.f)) << v.x << "," << v.y;
        const float t = v.y / 50.f;
        EXPECT_NEAR(v.r, 0xEE + (0xAA - 0xEE) * t, 1.f);
    }
    // A radius beyond half the short side makes a pill, not a broken shape.
    quad.setCornerRadius(500.f);
    for (const Vertex& v : paintAlone(s, quad).vertices) {
        EXPECT_TRUE((Rect{0.f, 0.f, 100.f, 50.f}.contains({v.x, v.y})));
    }
}

// A drawable of its own, the way particle systems draw.
class Sparks final : public DisplayObject {
public:
    // Takes the indices from the test so that it can also submit ones that point outside its three
    // vertices.
    explicit Sparks(std::vector<int> indices) : indices_(std::move(indices)) {}
    [[nodiscard]] Rect boundsIn(const Matrix& toSpace) const override {
        return toSpace.apply(Rect{0, 0, 1, 1});
    }

protected:
    void draw(Painter& painter) override {
        const Vertex v[] = {
            {0, 0, 255, 0, 0, 200, 0, 0}, {1, 0, 255, 0, 0, 200, 1, 0}, {0, 1, 255, 0, 0, 200, 0, 1}};
        painter.drawTriangles(nullptr, v, indices_, BlendMode::Add);
    }

private:
    std::vector<int> indices_;
};

TEST(Renderer, CustomDrawablesBatchLikeAnyOtherAndBadIndicesAreDropped) {
    Scene s;
    s.root.addChild(std::make_shared<Sparks>(std::vector<int>{0, 1, 2}));
    s.root.addChild(std::make_shared<Sparks>(std::vector<int>{0, 1, 2}));
    s.root.addChild(std::make_shared<Sparks>(std::vector<int>{0, 1, 3}));
    s.root.addChild(std::make_shared<Sparks>(std::vector<int>{0, -1, 2}));
    const auto& batches = s.render();
    // Indices 3 and -1 fall outside 0 to 2, so those two triangles vanish without breaking the
    // batch. The second good one is shifted by the first one's three vertices, to 3, 4, 5.
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].blend, BlendMode::Add);
    EXPECT_EQ(batches[0].indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace veltrino::engine
