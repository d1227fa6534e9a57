/*
 * Checks parseTextureAtlasXml on one good atlas and on a table of bad ones, then checks how
 * animationFrameNames selects names by prefix. The good atlas holds a plain and a trimmed entry,
 * reached by position and by name. The bad inputs go through expectEachRefused, so each must raise
 * a FormatError whose text contains the given part.
 */
#include "engine/formats/AnimationFrames.h"
#include "engine/formats/FormatError.h"
#include "engine/formats/TextureAtlasXml.h"
#include "tests/engine/formats/ExpectFormatError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

TEST(TextureAtlasXml, ReadsRectsAndTrimmedFrames) {
    const TextureAtlasXml atlas = parseTextureAtlasXml(R"(<?xml version="1.0" encoding="UTF-8"?>
        <TextureAtlas imagePath="board.png">
          <SubTexture name="pad" x="0" y="2" width="150" height="151"/>
          <SubTexture name="logo" x="152" y="0" width="60" height="40"
                      frameX="-3" frameY="-4" frameWidth="66" frameHeight="48"/>
        </TextureAtlas>)");
    EXPECT_EQ(atlas.imagePath, "board.png");
    // A fatal check is needed here, since the lookup by index below would run past the end of a
    // shorter list.
    ASSERT_EQ(atlas.subTextures.size(), 2u);

    const AtlasSubTexture& pad = atlas.subTextures[0];
    EXPECT_EQ(pad.name, "pad");
    // Comparing the four numbers as vectors gives one check that prints them all when it fails.
    EXPECT_EQ((std::vector<int>{pad.x, pad.y, pad.width, pad.height}), (std::vector<int>{0, 2, 150, 151}));
    EXPECT_FALSE(pad.trimmed());

    // A lookup by name gives a pointer, null when the name is unknown, so callers have to test it
    // before use as the next line does.
    const AtlasSubTexture* logo = atlas.find("logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->trimmed());
    // Frame offsets may be negative and must be kept so, while a negative x of the rectangle
    // itself is refused in the table below.
    EXPECT_EQ((std::vector<int>{logo->frameX, logo->frameY, logo->frameWidth, logo->frameHeight}),
              (std::vector<int>{-3, -4, 66, 48}));
    EXPECT_EQ(atlas.find("missing"), nullptr);
}

TEST(TextureAtlasXml, MalformedInputGivesAClearError) {
    // Apart from the fault it names, each SubTexture here is complete, so the message must come
    // from that fault. A number has to fill the whole attribute, which rules out "12px", and
    // 99999999999 exceeds the largest 32-bit int, 2147483647, so it must be refused and not
    // wrapped. A lone frameX fails because the frame attributes are accepted only together. In
    // "PNG\x89 binary" the space ends the hex escape; a hex digit there would be read as part of
    // it.
    const testing::RefusedInput cases[] = {
        {"empty", "", "not well-formed"},
        {"not xml", "PNG\x89 binary", "not well-formed"},
        {"unclosed", R"(<TextureAtlas imagePath="a.png"><SubTexture name="a")", "not well-formed"},
        {"wrong root", R"(<font imagePath="a.png"/>)", "expected a <TextureAtlas>"},
        {"no image",
         R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="1" height="1"/></TextureAtlas>)",
         "imagePath"},
        {"no name",
         R"(<TextureAtlas imagePath="a.png"><SubTexture x="0" y="0" width="1" height="1"/></TextureAtlas>)",
         "\"name\""},
        {"missing height",
         R"(<TextureAtlas imagePath="a.png"><SubTexture name="a" x="0" y="0" width="1"/></TextureAtlas>)",
         "\"height\" is missing"},
        {"negative x",
         R"(<TextureAtlas imagePath="a.png"><SubTexture name="a" x="-1" y="0" width="1" height="1"/></TextureAtlas>)",
         "\"x\" is negative"},
        {"word for a number",
         R"(<TextureAtlas imagePath="a.png"><SubTexture name="a" x="0" y="ten" width="1" height="1"/></TextureAtlas>)",
         "\"y\" is not a whole number"},
        {"trailing junk",
         R"(<TextureAtlas imagePath="a.png"><SubTexture name="a" x="0" y="0" width="12px" height="1"/></TextureAtlas>)",
         "\"width\" is not a whole number"},
        {"too big for int",
         R"(<TextureAtlas imagePath="a.png"><SubTexture name="a" x="99999999999" y="0" width="1" height="1"/></TextureAtlas>)",
         "\"x\" is not a whole number"},
        {"half a frame",
         R"(<TextureAtlas imagePath="a.png"><SubTexture name="a" x="0" y="0" width="1" height="1" frameX="0"/></TextureAtlas>)",
         "go together"},
        {"duplicate name",
         R"(<TextureAtlas imagePath="a.png"><SubTexture name="a" x="0" y="0" width="1" height="1"/>
                                            <SubTexture name="a" x="2" y="0" width="1" height="1"/></TextureAtlas>)",
         "used twice"},
    };
    testing::expectEachRefused(cases, [](const std::string& text) { return parseTextureAtlasXml(text); });
}

TEST(AnimationFrames, PicksThePrefixInNameOrder) {
    // The names are out of order and include near misses. With the prefix "buttonGlow0",
    // buttonGlowPex drops out at the zero and xbuttonGlow0002 because the prefix is not at its
    // start. Name order equals frame order here because the digits are zero-padded.
    const std::vector<std::string> names{
        "buttonGlow0003", "logo", "buttonGlow0001", "buttonGlowPex", "xbuttonGlow0002", "buttonGlow0002"};
    EXPECT_EQ(animationFrameNames(names, "buttonGlow0"),
              (std::vector<std::string>{"buttonGlow0001", "buttonGlow0002", "buttonGlow0003"}));
    // No match is a normal result, an empty list and not an error.
    EXPECT_TRUE(animationFrameNames(names, "nothing").empty());
}

}  // namespace
}  // namespace veltrino::engine
