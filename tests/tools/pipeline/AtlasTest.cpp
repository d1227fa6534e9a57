/*
 * Tests the atlas tools from the bottom up: packing bare rectangles, building a page of pictures
 * from them, and writing the frame list as XML. The page tests give each picture its own colour
 * value, so a pixel read back from the page tells which picture it came from. Packing is checked
 * through general properties such as bounds, overlap and fill, not through fixed positions, so a
 * different packing strategy can still pass.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "tools/atlas/AtlasXml.h"
#include "tools/common/AtlasBuilder.h"
#include "tools/common/RectPacker.h"
#include "tools/common/ToolError.h"

namespace veltrino::tools {
namespace {

// Rects that only share an edge do not overlap: with a at x 0 and width 10 and b at x 10, the test
// 10 < 10 fails.
bool overlap(const PackRect& a, const PackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A picture filled with one colour, so the page shows where every pixel came from.
Image solid(int w, int h, std::uint8_t tag) {
    Image image(w, h);
    // Four bytes to a pixel: the tag goes into the first channel, which the page test reads back,
    // and 255 makes the pixel opaque.
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = tag;
        image.rgba[i + 3] = 255;
    }
    return image;
}

// Gives the same 62 sizes on every run. The remainders scatter widths within 7 to 96 and heights
// within 5 to 74; i = 3 gives 28 by 24. The two long strips at the end force the bin to be at
// least 300 on both sides.
std::vector<PackSize> mixedSizes() {
    std::vector<PackSize> sizes;
    for (int i = 0; i < 60; ++i) sizes.push_back({7 + (i * 37) % 90, 5 + (i * 53) % 70});
    sizes.push_back({300, 20});
    sizes.push_back({20, 300});
    return sizes;
}

TEST(RectPacker, PlacesEveryRectInsideTheBinWithoutOverlap) {
    const std::vector<PackSize> sizes = mixedSizes();
    auto bin = packIntoSmallestBin(sizes, 2048);
    ASSERT_TRUE(bin);
    ASSERT_EQ(bin->rects.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const PackRect& r = bin->rects[i];
        // Results must come in the order of the input and unrotated, since width and height are
        // compared index by index.
        EXPECT_EQ(r.width, sizes[i].width);
        EXPECT_EQ(r.height, sizes[i].height);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, bin->width);
        EXPECT_LE(r.y + r.height, bin->height);
        for (std::size_t j = i + 1; j < sizes.size(); ++j)
            EXPECT_FALSE(overlap(r, bin->rects[j])) << i << "/" << j;
    }
    // Sides in whole steps and no more than the rects need: they cover at least four fifths of the
    // bin (a power-of-two bin left about half of it empty).
    EXPECT_EQ(bin->width % kBinStep, 0);
    EXPECT_EQ(bin->height % kBinStep, 0);
    long used = 0;
    for (const PackSize& s : sizes) used += static_cast<long>(s.width) * s.height;
    // The fill ratio in whole numbers: used / area > 4/5 without a division. A bin of 400 by 400
    // would need more than 128000 covered.
    EXPECT_GT(used * 5, static_cast<long>(bin->width) * bin->height * 4);
}

TEST(RectPacker, ReportsWhatDoesNotFit) {
    // Two squares of 40 need 80 along one side, more than 64. Two rects of 32 by 64 fill the bin
    // exactly, which must still succeed. The last case is wider than the largest bin allowed.
    EXPECT_FALSE(packMaxRects({{40, 40}, {40, 40}}, 64, 64));
    EXPECT_TRUE(packMaxRects({{32, 64}, {32, 64}}, 64, 64));
    EXPECT_FALSE(packIntoSmallestBin({{100, 10}}, 64));
}

TEST(AtlasBuilder, SamePicturesInAnyOrderGiveTheSamePage) {
    std::vector<AtlasEntry> entries;
    for (int i = 0; i < 12; ++i)
        entries.push_back(
            {"pic" + std::to_string(i), solid(10 + 7 * i, 30 - i, static_cast<std::uint8_t>(i + 1))});
    const Atlas first = buildAtlas(entries, {});
    std::reverse(entries.begin(), entries.end());
    const Atlas second = buildAtlas(entries, {});
    EXPECT_EQ(first.page.rgba, second.page.rgba);
    // Comparing the XML covers names, positions and the order of the frames, so that order must
    // not follow the input either.
    EXPECT_EQ(atlasXml("a.png", first.frames), atlasXml("a.png", second.frames));
}

TEST(AtlasBuilder, FramesHoldTheirPictureAndExtrudedEdgesKeepNeighboursApart) {
    const AtlasOptions options{2, 1, 512};
    std::vector<AtlasEntry> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back(
            {"p" + std::to_string(i), solid(20 + i, 15, static_cast<std::uint8_t>(10 * (i + 1)))});
    const Atlas atlas = buildAtlas(entries, options);
    ASSERT_EQ(atlas.frames.size(), entries.size());
    for (const AtlasFrame& frame : atlas.frames) {
        // The tag is worked out from the name, not the index, so the frames may come in any order:
        // "p3" gives 10 * (3 + 1) = 40.
        const auto tag = static_cast<std::uint8_t>(10 * (std::stoi(frame.name.substr(1)) + 1));
        // The frame itself, and the one-pixel ring around it, hold only this picture's colour.
        for (int y = frame.y - 1; y <= frame.y + frame.height; ++y) {
            for (int x = frame.x - 1; x <= frame.x + frame.width; ++x) {
                // A frame at the border of the page has part of its ring outside it, where there
                // is no pixel to read.
                if (x < 0 || y < 0 || x >= atlas.page.width || y >= atlas.page.height) continue;
                ASSERT_EQ(atlas.page.pixel(x, y)[0], tag) << frame.name << " at " << x << "," << y;
            }
        }
    }
}

// Three separate reasons to refuse: one name used for two different pictures, a picture 600 wide
// against a page limit of 512, and a picture without any pixels.
TEST(AtlasBuilder, RejectsDuplicateNamesAndPicturesTooBig) {
    EXPECT_THROW(buildAtlas({{"a", solid(4, 4, 1)}, {"a", solid(4, 4, 2)}}, {}), ToolError);
    EXPECT_THROW(buildAtlas({{"big", solid(600, 10, 1)}}, {2, 1, 512}), ToolError);
    EXPECT_THROW(buildAtlas({{"empty", Image()}}, {}), ToolError);
}

TEST(AtlasXml, ListsEveryFrameWithItsRect) {
    const std::string xml = atlasXml("board.png", {{"beat1_1", 1, 2, 140, 141}, {"a&b", 5, 6, 7, 8}});
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    const auto root = doc.child("TextureAtlas");
    EXPECT_STREQ(root.attribute("imagePath").value(), "board.png");
    const auto first = root.child("SubTexture");
    EXPECT_STREQ(first.attribute("name").value(), "beat1_1");
    EXPECT_EQ(first.attribute("x").as_int(), 1);
    EXPECT_EQ(first.attribute("y").as_int(), 2);
    EXPECT_EQ(first.attribute("width").as_int(), 140);
    EXPECT_EQ(first.attribute("height").as_int(), 141);
    // The ampersand must survive writing and parsing unchanged, and the second frame must follow
    // the first as given.
    EXPECT_STREQ(first.next_sibling("SubTexture").attribute("name").value(), "a&b");
}

}  // namespace
}  // namespace veltrino::tools
