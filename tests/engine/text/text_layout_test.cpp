#include "engine/display/TextField.h"
#include "engine/render/Painter.h"
#include "engine/text/TextLayout.h"
#include "tests/engine/text/TestFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

class TextLayoutTest : public testing::Test {
protected:
    HeadlessRenderDevice device;
    // Built from device, so it has to stay declared after it: members are initialised in
    // declaration order.
    std::shared_ptr<BitmapFont> font = makeTestFont(device);

    // The default size of 0 stands for the font's own size, 20 here, which is why the expected
    // positions use the unscaled advance of 10.
    TextLayout layout(const std::string& text, float width, float height, HAlign h = HAlign::Left,
                      VAlign v = VAlign::Top, float size = 0.f, bool autoScale = false) {
        return layoutText(*font, text, width, height, TextFormat{size, h, v, autoScale});
    }
    // The letters of each laid out line, read back from where the glyphs landed.
    static std::vector<std::string> lines(const TextLayout& laid) {
        std::vector<std::string> result;
        // Lies far from any real position, so the first glyph opens a line.
        float lastY = -1e9f;
        for (const PlacedGlyph& g : laid.glyphs) {
            // A change of y marks a new line, which works because every visible glyph of the test
            // font has the same y offset. Spaces and blank lines place no glyph: "AAA BBB" reads
            // back as "AAABBB", and a blank line is missing from the result.
            if (g.destination.y != lastY) result.emplace_back();
            lastY = g.destination.y;
            result.back().push_back(static_cast<char>(g.glyph->id));
        }
        return result;
    }
};

TEST_F(TextLayoutTest, AlignsOneLineInTheBox) {
    struct Case {
        HAlign h;
        VAlign v;
        float x, y;  // of the first glyph; "AB" is 18 wide, a line 24 high, glyphs 2 below its top
    };
    // Centred, x is (100 - 18) / 2 = 41 and y is (100 - 24) / 2 + 2 = 40. Against the far edges, x
    // is 100 - 18 = 82 and y is 100 - 24 + 2 = 78.
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, 0.f, 2.f},        {HAlign::Center, VAlign::Top, 41.f, 2.f},
        {HAlign::Right, VAlign::Top, 82.f, 2.f},      {HAlign::Left, VAlign::Center, 0.f, 40.f},
        {HAlign::Center, VAlign::Bottom, 41.f, 78.f},
    };
    for (const Case& c : cases) {
        const TextLayout laid = layout("AB", 100.f, 100.f, c.h, c.v);
        ASSERT_EQ(laid.glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(laid.glyphs[0].destination.x, c.x);
        EXPECT_FLOAT_EQ(laid.glyphs[0].destination.y, c.y);
        EXPECT_FLOAT_EQ(laid.glyphs[1].destination.x, c.x + 10.f);
        EXPECT_FLOAT_EQ(laid.textBounds.width, 18.f);
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // A run of n characters is 10 * (n - 1) + 8 wide, so 50 holds five letters (48). "AAA BBB"
    // needs 68 and fits in 80, while the whole text needs 98 and does not.
    const Case cases[] = {
        {"AAA BBB CC", 50.f, {"AAA", "BBB", "CC"}},
        {"AAA BBB CC", 80.f, {"AAABBB", "CC"}},
        {"ABCDEFGHIJ", 50.f, {"ABCDE", "FGHIJ"}},
        {"A\nB C", 200.f, {"A", "BC"}},
        {"AB CDEFGHIJKL", 50.f, {"AB", "CDEFG", "HIJKL"}},
        {"A", 1.f, {"A"}},  // a box narrower than any letter still shows the text
    };
    for (const Case& c : cases) {
        const TextLayout laid = layout(c.text, c.width, 500.f);
        EXPECT_EQ(lines(laid), c.lines) << c.text;
        EXPECT_EQ(laid.lineCount, static_cast<int>(c.lines.size())) << c.text;
    }
    const TextLayout blank = layout("A\n\nB", 100.f, 500.f);
    EXPECT_EQ(blank.lineCount, 3);
    // The blank line has no glyph, so glyph 1 is the 'B' on the third line, at 2 * 24 + 2 = 50.
    EXPECT_FLOAT_EQ(blank.glyphs[1].destination.y, 50.f);
}

TEST_F(TextLayoutTest, ShowsTheLinesTheBoxHoldsAndEndsACutOneInAnEllipsis) {
    struct Case {
        std::string text;
        float width, height;
        std::vector<std::string> lines;
        bool truncated;
    };
    const Case cases[] = {
        {"AB", 100.f, 24.f, {"AB"}, false},
        {"AAA BBB", 50.f, 48.f, {"AAA", "BBB"}, false},
        {"ABCDEFGHIJ", 50.f, 24.f, {"AB..."}, true},
        {"AAA BBB CC", 50.f, 48.f, {"AAA", "BB..."}, true},
        {"AB CD EF", 60.f, 24.f, {"AB..."}, true},  // no space before the ellipsis
        {"A\nB\nC", 100.f, 48.f, {"A", "B..."}, true},
        {"A B", 10.f, 5.f, {"..."}, true},  // lower than a line, narrower than the ellipsis: still one line
        {std::string(200000, 'A'), 50.f, 24.f, {"AA..."}, true},
        {std::string(200000, 'A') + "\n" + std::string(200000, 'B'),
         100.f,
         48.f,
         {"AAAAAAAAAA", "AAAAAAA..."},
         true},
    };
    for (const Case& c : cases) {
        const TextLayout laid = layout(c.text, c.width, c.height);
        EXPECT_EQ(lines(laid), c.lines) << c.text.substr(0, 20);
        EXPECT_EQ(laid.lineCount, static_cast<int>(c.lines.size())) << c.text.substr(0, 20);
        EXPECT_EQ(laid.truncated, c.truncated) << c.text.substr(0, 20);
    }
    EXPECT_FLOAT_EQ(layout("AB CD EF", 60.f, 24.f).glyphs[2].destination.x, 20.f);

    // Unwrapped, each line is cut on its own.
    TextFormat oneLineEach{0.f, HAlign::Left, VAlign::Top, false, false};
    const TextLayout rows =
        layoutText(*font, std::string(200000, 'W') + "\nAB CDE\nEF\nGH", 50.f, 72.f, oneLineEach);
    EXPECT_EQ(lines(rows), (std::vector<std::string>{"WW...", "AB...", "EF..."}));
    EXPECT_TRUE(rows.truncated);
    const TextLayout whole = layoutText(*font, "AB\nCD", 50.f, 72.f, oneLineEach);
    EXPECT_EQ(lines(whole), (std::vector<std::string>{"AB", "CD"}));
    EXPECT_FALSE(whole.truncated);

    // Shrinking to the smallest size and still too long: cut there, within the box.
    const TextLayout shrunk =
        layout(std::string(200000, 'A'), 50.f, 24.f, HAlign::Left, VAlign::Top, 20.f, true);
    EXPECT_FLOAT_EQ(shrunk.size, 4.f);
    EXPECT_TRUE(shrunk.truncated);
    EXPECT_EQ(shrunk.lineCount, 5);
    EXPECT_LE(shrunk.textBounds.bottom(), 24.f + 1e-3f);
    EXPECT_LE(shrunk.textBounds.right(), 50.f + 1e-3f);
}

TEST_F(TextLayoutTest, CentredLinesAreCentredOneByOne) {
    // The text breaks at the space, and that space must not count towards the first line's width:
    // "AAA" is centred as 28 wide. It leaves no glyph either, so glyph 3 is 'B'.
    const TextLayout laid = layout("AAA B", 40.f, 100.f, HAlign::Center, VAlign::Center);
    ASSERT_EQ(laid.lineCount, 2);
    EXPECT_FLOAT_EQ(laid.glyphs[0].destination.x, (40.f - 28.f) / 2.f);
    EXPECT_FLOAT_EQ(laid.glyphs[3].destination.x, (40.f - 8.f) / 2.f);
    EXPECT_FLOAT_EQ(laid.glyphs[0].destination.y, (100.f - 48.f) / 2.f + 2.f);
}

TEST_F(TextLayoutTest, KerningSizeMissingGlyphsAndAutoScale) {
    EXPECT_FLOAT_EQ(layout("AV", 100.f, 100.f).glyphs[1].destination.x, 7.f);

    const TextLayout doubled = layout("AB", 100.f, 100.f, HAlign::Left, VAlign::Top, 40.f);
    EXPECT_FLOAT_EQ(doubled.glyphs[0].destination.height, 32.f);
    EXPECT_FLOAT_EQ(doubled.glyphs[1].destination.x, 20.f);

    const TextLayout skipped = layout(
        "A\xE2\x82\xAC"
        "B\xFF",
        100.f, 100.f);
    ASSERT_EQ(skipped.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(skipped.glyphs[1].destination.x, 10.f);

    const TextLayout shrunk = layout("ABCDEFGHIJ", 50.f, 24.f, HAlign::Left, VAlign::Top, 20.f, true);
    EXPECT_FLOAT_EQ(shrunk.size, 10.f);
    EXPECT_EQ(shrunk.lineCount, 1);
    const TextLayout unchanged = layout("AB", 50.f, 24.f, HAlign::Left, VAlign::Top, 20.f, true);
    EXPECT_FLOAT_EQ(unchanged.size, 20.f);
    // Down to a smallest size, then cut.
    const TextLayout floored = layoutText(*font, "ABCDEFGHIJ", 50.f, 24.f,
                                          TextFormat{20.f, HAlign::Left, VAlign::Top, true, false, 15.f});
    EXPECT_FLOAT_EQ(floored.size, 15.f);
    EXPECT_EQ(lines(floored), (std::vector<std::string>{"ABC..."}));
}

TEST_F(TextLayoutTest, TextFieldDrawsItsGlyphsInOneBatchAndResizesItsBox) {
    TextField field(100.f, 48.f, "Hi there", font, 20.f, 0x336699);
    field.setHAlign(HAlign::Left);
    field.setWidth(60.f);
    EXPECT_FLOAT_EQ(field.scaleX(), 1.f);
    EXPECT_FLOAT_EQ(field.width(), 60.f);
    EXPECT_EQ(field.layout().lineCount, 2);

    Painter painter(device);
    device.beginFrame(0);
    painter.begin(Matrix{});
    field.render(painter);
    painter.end();
    ASSERT_EQ(device.batches().size(), 1u);
    EXPECT_EQ(device.batches()[0].indices.size(), 7u * 6);  // the space draws nothing
    EXPECT_EQ(device.batches()[0].vertices[0].b, 0x99);

    field.setText("");
    EXPECT_TRUE(field.layout().glyphs.empty());
}

}  // namespace
}  // namespace veltrino::engine
