/*
 * Checks what the descriptor parser reads, what it tolerates and which message it gives for
 * malformed input, and that a bitmap font refuses pages that don't fit its descriptor. The
 * well-formed case uses the test font's generated text, so its expectations repeat the numbers
 * written there. The malformed cases are assembled from valid header lines with a fault added or a
 * line left out.
 */
#include "engine/assets/AssetError.h"
#include "engine/text/FontDescriptor.h"
#include "tests/engine/text/TestFont.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace veltrino::engine {
namespace {

TEST(FontDescriptor, ReadsTheTextForm) {
    const FontDescriptor font = parseFontDescriptor(testFontText(), "test.fnt");
    EXPECT_EQ(font.face, "Test");
    EXPECT_EQ(font.size, 20);
    EXPECT_EQ(font.lineHeight, 24);
    EXPECT_EQ(font.base, 18);
    EXPECT_EQ(font.pages, std::vector<std::string>{"test.png"});
    ASSERT_TRUE(font.glyphs.contains(U'B'));
    const FontGlyph& b = font.glyphs.at(U'B');
    // 'B' is the second glyph in the generated sheet, where columns are 10 apart, so its x is 1 *
    // 10.
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.width, 8);
    EXPECT_EQ(b.yOffset, 2);
    EXPECT_EQ(b.xAdvance, 10);
    // The space has no picture but still has an entry, because its advance is needed for layout.
    EXPECT_EQ(font.glyphs.at(U' ').width, 0);
    // Kerning is looked up by the ordered pair of first and second character, 65 and 86 in the
    // text.
    EXPECT_EQ(font.kernings.at({U'A', U'V'}), -3);
}

TEST(FontDescriptor, ToleratesWindowsLineEndsAndUnknownLines) {
    const std::string text =
        "info face=\"Two Words\" size=-32 bold=1\r\n"
        "common lineHeight=38 base=30 scaleW=64 scaleH=64 pages=2\r\n"
        "page id=1 file=\"b.png\"\r\n"
        "page id=0 file=\"a.png\"\r\n"
        "\r\n"
        "chars count=1\r\n"
        "char id=955 x=60 y=0 width=4 height=64 xoffset=-1 yoffset=0 xadvance=5 page=1\r\n"
        "something else=1\r\n";
    const FontDescriptor font = parseFontDescriptor(text, "x.fnt");
    EXPECT_EQ(font.face, "Two Words");
    // A negative size in the text is read as its magnitude, so -32 becomes 32.
    EXPECT_EQ(font.size, 32);
    EXPECT_TRUE(font.bold);
    // The id decides a page's place in the list, not the order of the lines: page 1 comes first in
    // the text.
    EXPECT_EQ(font.pages, (std::vector<std::string>{"a.png", "b.png"}));
    // Character 955 is 'λ'. Its x of 60 plus its width of 4 ends exactly on the 64 wide page edge,
    // which is still allowed.
    EXPECT_EQ(font.glyphs.at(U'λ').page, 1);
}

TEST(FontDescriptor, MalformedInputIsAClearError) {
    const std::string info = "info face=\"T\" size=20\n";
    const std::string common = "common lineHeight=24 base=18 scaleW=64 scaleH=64 pages=1\n";
    const std::string page = "page id=0 file=\"t.png\"\n";
    const std::string head = info + common + page;
    struct Case {
        std::string text;
        const char* message;
    };
    // Each text is valid up to its fault, or an earlier check would answer with another message.
    // The width limit of 0..4, for example, is what remains of a 64 wide page from x=60.
    const Case cases[] = {
        {"", "no info line"},
        {"<?xml version=\"1.0\"?><font/>", "no info line"},
        {info + page, "page before common"},
        {info, "no common line"},
        {info + common, "page 0 has no file"},
        {info + "common lineHeight=abc base=1 scaleW=1 scaleH=1 pages=1\n",
         "line 2: lineHeight is not a number"},
        {info + "common lineHeight=24 base=18 scaleW=64 scaleH=64 pages=0\n", "pages=0 is outside 1..64"},
        {info + "common lineHeight=24 base=18 scaleW=64 pages=1\n", "missing scaleH"},
        {info + common + "page id=1 file=\"t.png\"\n", "id=1 is outside 0..0"},
        {info + common + "page id=0 file=\"../../etc/passwd\"\n", "not a relative path"},
        {info + common + "page id=0 file=\"/tmp/t.png\"\n", "not a relative path"},
        {info + common + "page id=0 file=\"t.png\n", "unterminated quote"},
        {info + common + page + page, "page 0 is defined twice"},
        {head + "char id=65 x=60 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n",
         "width=8 is outside 0..4"},
        {head + "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=3\n", "page 3"},
        {head + "char id=65 x=0 y=0 width=-8 height=8 xoffset=0 yoffset=0 xadvance=8\n", "width=-8"},
        {head + "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=99999999999\n",
         "xadvance is not a number"},
        {head + "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n"
                "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n",
         "char 65 is defined twice"},
        {head + "char id=65 x=0 y=0 width 8\n", "expected key=value"},
        {head + "kerning first=65 second=66\n", "missing amount"},
    };
    for (const Case& c : cases) {
        // Caught by hand because both the asset name and the message are checked. A text that
        // parses without an error falls through to ADD_FAILURE.
        try {
            (void)parseFontDescriptor(c.text, "bad.fnt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.name(), "bad.fnt");
            EXPECT_THAT(e.what(), testing::HasSubstr(c.message)) << c.text;
        }
    }
}

TEST(BitmapFont, PagesMustMatchTheDescriptor) {
    HeadlessRenderDevice device;
    const std::vector<std::uint8_t> pixels(128 * 128 * 4, 255);
    // Half the 256 by 256 that the test descriptor declares, so glyph rectangles taken from the
    // descriptor could lie outside this page.
    const TextureRegion small{device.createTexture(128, 128, pixels.data()), 0, 0, 128, 128};
    const FontDescriptor descriptor = parseFontDescriptor(testFontText(), "test.fnt");
    // The descriptor names one page, so an empty list is refused; the next line has the right
    // count but the wrong size.
    EXPECT_THROW(BitmapFont(descriptor, {}, "test.fnt"), AssetError);
    EXPECT_THROW(BitmapFont(descriptor, {small}, "test.fnt"), AssetError);

    const auto font = makeTestFont(device);
    const TextureRegion b = font->glyphRegion(*font->glyph(U'B'));
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.width, 8);
    // A character the font lacks gives a null pointer, so callers have to check before they
    // dereference as done above for 'B'.
    EXPECT_EQ(font->glyph(U'€'), nullptr);
}

}  // namespace
}  // namespace veltrino::engine
