/*
 * Builds a bitmap font page from the Roboto test font once, writes its descriptor as text and
 * parses that text back, so the tests see the values a reader of the descriptor would get. The
 * fixture keeps the built page and the parsed fields as shared static state, which the tests read
 * without changing. They check glyph boxes, baseline metrics, kerning and colour, and one lays out
 * a text from the fields to compare its width with SDL_ttf's rendering. A test outside the fixture
 * covers a font file that cannot be opened.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "tools/common/ToolError.h"
#include "tools/fontgen/FontBuilder.h"
#include "tools/fontgen/GlyphSet.h"

namespace veltrino::tools {
namespace {

// Reads back the text the writer produced: one map of key=value per line, by the line's tag.
struct ParsedFont {
    // These stay strings because some values, such as the face name, are not numbers.
    std::map<std::string, std::string> info, common, page;
    // Keyed by character code, then by field name; the inner map also holds the id itself.
    std::map<int, std::map<std::string, int>> chars;
    // Keyed by the (first, second) character codes; the value is the pen adjustment between them.
    // A pair without kerning has no entry.
    std::map<std::pair<int, int>, int> kernings;
};

// Expects the tag to be consumed already and reads the rest of the line. Tokens end at whitespace,
// so a value must not contain any. For face="Roboto" the value is 8 characters with quotes, and
// substr(1, 6) leaves Roboto.
std::map<std::string, std::string> fields(std::istringstream& line) {
    std::map<std::string, std::string> out;
    std::string token;
    while (line >> token) {
        const auto eq = token.find('=');
        if (eq == std::string::npos) continue;
        std::string value = token.substr(eq + 1);
        if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
        out[token.substr(0, eq)] = value;
    }
    return out;
}

ParsedFont parse(const std::string& text) {
    ParsedFont font;
    std::istringstream lines(text);
    std::string raw;
    // Lines whose tag matches none of the cases below leave the result untouched.
    while (std::getline(lines, raw)) {
        std::istringstream line(raw);
        std::string tag;
        line >> tag;
        auto f = fields(line);
        if (tag == "info") font.info = f;
        if (tag == "common") font.common = f;
        if (tag == "page") font.page = f;
        if (tag == "char") {
            // A char line without an id yields an empty string here, and stoi throws, which fails
            // the suite instead of filing the glyph under a made-up code.
            auto& c = font.chars[std::stoi(f["id"])];
            // Converts the whole line, so each field of a char line has to be numeric.
            for (const auto& [k, v] : f) c[k] = std::stoi(v);
        }
        if (tag == "kerning")
            font.kernings[{std::stoi(f["first"]), std::stoi(f["second"])}] = std::stoi(f["amount"]);
    }
    return font;
}

class BitmapFont : public ::testing::Test {
protected:
    // Runs once before the first test of the fixture. The page must be built first, since the
    // parsed form is made from its font.
    static void SetUpTestSuite() {
        built_ =
            std::make_unique<BitmapFontPage>(buildBitmapFont(VELTRINO_TEST_ROBOTO_REGULAR, "Test.png", {}));
        parsed_ = std::make_unique<ParsedFont>(parse(bmFontText(built_->font)));
    }
    // GoogleTest calls this after the last test of the fixture, so references taken inside a test
    // stay valid for its duration.
    static void TearDownTestSuite() {
        built_.reset();
        parsed_.reset();
    }
    // Static because GoogleTest creates a new fixture object for each test, while the font should
    // be built once for the group.
    static std::unique_ptr<BitmapFontPage> built_;
    static std::unique_ptr<ParsedFont> parsed_;
};
std::unique_ptr<BitmapFontPage> BitmapFont::built_;
std::unique_ptr<ParsedFont> BitmapFont::parsed_;

TEST_F(BitmapFont, DescribesEveryGlyphOnTheOnePageWithoutOverlap) {
    const ParsedFont& font = *parsed_;
    EXPECT_EQ(font.info.at("face"), "Roboto");
    EXPECT_EQ(font.info.at("size"), "72");
    EXPECT_EQ(font.page.at("file"), "Test.png");
    EXPECT_EQ(std::stoi(font.common.at("scaleW")), built_->page.width);
    EXPECT_EQ(std::stoi(font.common.at("scaleH")), built_->page.height);
    for (char32_t c : gameGlyphSet())
        EXPECT_TRUE(font.chars.count(static_cast<int>(c))) << static_cast<int>(c);

    std::vector<std::map<std::string, int>> boxes;
    for (const auto& [id, c] : font.chars) {
        // Checked before the zero-width skip, because a glyph without ink must still move the pen.
        EXPECT_GT(c.at("xadvance"), 0) << id;
        // A glyph with no width covers no pixels, so it has no box that could leave the page or
        // collide.
        if (c.at("width") == 0) continue;
        EXPECT_LE(c.at("x") + c.at("width"), built_->page.width) << id;
        EXPECT_LE(c.at("y") + c.at("height"), built_->page.height) << id;
        for (const auto& other : boxes) {
            // Two boxes are apart when one ends at or before the other's start on either axis; <=
            // lets neighbours touch.
            const bool apart = c.at("x") + c.at("width") <= other.at("x") ||
                               other.at("x") + other.at("width") <= c.at("x") ||
                               c.at("y") + c.at("height") <= other.at("y") ||
                               other.at("y") + other.at("height") <= c.at("y");
            EXPECT_TRUE(apart) << id;
        }
        boxes.push_back(c);
    }
    EXPECT_EQ(font.chars.at(' ').at("width"), 0);
}

TEST_F(BitmapFont, MetricsPlaceGlyphsOnTheBaseline) {
    const ParsedFont& font = *parsed_;
    const int base = std::stoi(font.common.at("base"));
    const int lineHeight = std::stoi(font.common.at("lineHeight"));
    // Empty pixels between the glyph box and its ink on each side; the lambdas below take them off
    // to get from box edges to ink edges.
    const int pad = 2;
    EXPECT_GT(base, 0);
    EXPECT_LT(base, lineHeight);
    // Offsets grow downwards from the top of the line, so a larger result means lower on the line.
    const auto inkTop = [&](char c) { return font.chars.at(c).at("yoffset") + pad; };
    const auto inkBottom = [&](char c) {
        return font.chars.at(c).at("yoffset") + font.chars.at(c).at("height") - pad;
    };
    // Roboto's capitals stand 0.71 em above the baseline; flat-bottomed letters sit on it.
    EXPECT_NEAR(base - inkTop('H'), 0.711 * 72, 2.0);
    EXPECT_NEAR(inkBottom('H'), base, 1.0);
    EXPECT_NEAR(inkBottom('x'), base, 1.0);
    // The descender must hang clearly below the baseline; the margin of 10 pixels is far more than
    // rounding could produce.
    EXPECT_GT(inkBottom('g'), base + 10);
    EXPECT_LT(inkTop('x'), base);
    EXPECT_GT(inkTop('x'), inkTop('H'));
    EXPECT_LT(font.chars.at('j').at("xoffset") + pad, 0);  // its tail reaches back under the previous letter
}

TEST_F(BitmapFont, KernsTheUsualPairsOnly) {
    const auto& k = parsed_->kernings;
    // The assertion stops the test before at() would throw on a missing pair.
    ASSERT_TRUE(k.count({'A', 'V'}));
    EXPECT_LT(k.at({'A', 'V'}), 0);
    ASSERT_TRUE(k.count({'T', 'o'}));
    EXPECT_LT(k.at({'T', 'o'}), 0);
    EXPECT_FALSE(k.count({'H', 'H'}));
    EXPECT_FALSE(k.count({'n', 'n'}));
}

TEST_F(BitmapFont, GlyphsAreWhiteSoLabelsCanTintThem) {
    const Image& page = built_->page;
    int inked = 0;
    for (std::size_t i = 0; i < page.rgba.size(); i += 4) {
        // The colour under fully transparent pixels is not checked; partly covered edge pixels
        // must be pure white as well, with the shape held in alpha alone.
        if (page.rgba[i + 3] == 0) continue;
        ++inked;
        ASSERT_EQ(page.rgba[i], 255);
        ASSERT_EQ(page.rgba[i + 1], 255);
        ASSERT_EQ(page.rgba[i + 2], 255);
    }
    // Without a minimum of inked pixels, an entirely transparent page would pass the loop above.
    EXPECT_GT(inked, 10000);
}

// A word laid out from the descriptor must cover the same ink as SDL_ttf's own rendering of it.
TEST_F(BitmapFont, LaidOutTextMatchesTheFontsOwnRendering) {
    const ParsedFont& font = *parsed_;
    // Contains kerned capitals, a space and descenders. It must stay ASCII, because each char is
    // used directly as a character code in the lookups.
    const std::string text = "Veltrino AVATAR gjy";
    // The extremes start far outside any plausible position (1048576 and its negative), so the
    // first inked glyph replaces both.
    int pen = 0, left = 1 << 20, right = -(1 << 20);
    char previous = 0;
    for (char ch : text) {
        // Kerning belongs between the two glyphs, so it has to move the pen before this glyph is
        // measured. The 0 in previous marks the start of the text.
        if (previous && font.kernings.count({previous, ch})) pen += font.kernings.at({previous, ch});
        const auto& c = font.chars.at(ch);
        if (c.at("width") > 0) {
            // The 2 on each side strips the box padding. A box 40 wide with xoffset -1 at pen 0
            // gives left 1 and right 37, so right lies one past the last inked column.
            left = std::min(left, pen + c.at("xoffset") + 2);
            right = std::max(right, pen + c.at("xoffset") + c.at("width") - 2);
        }
        pen += c.at("xadvance");
        previous = ch;
    }

    ASSERT_EQ(TTF_Init(), 0);
    // The size must equal the 72 of the descriptor, or the two widths cannot be compared.
    TTF_Font* ttf = TTF_OpenFont(VELTRINO_TEST_ROBOTO_REGULAR, 72);
    ASSERT_NE(ttf, nullptr);
    // Must come before rendering: hinting can snap outlines and advances to the pixel grid and so
    // change the measured width.
    TTF_SetFontHinting(ttf, TTF_HINTING_NONE);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{255, 255, 255, 255});
    ASSERT_NE(rendered, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    // The search starts with an inverted range, so the first visible pixel sets both ends.
    int sdlLeft = rgba->w, sdlRight = -1;
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            // Rows are pitch bytes apart, which can exceed four times the width. In RGBA32 the
            // alpha is the fourth byte of a pixel, hence the + 3.
            if (static_cast<const std::uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] == 0) continue;
            sdlLeft = std::min(sdlLeft, x);
            sdlRight = std::max(sdlRight, x);
        }
    }
    // Surfaces and font are released before TTF_Quit, because a font has to be closed while the
    // library is still initialised.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(rendered);
    TTF_CloseFont(ttf);
    TTF_Quit();

    // Rounding each advance to whole pixels may drift a pixel or so over nineteen letters.
    EXPECT_NEAR(right - left, sdlRight - sdlLeft, 3);
}

// The message must contain the path. If nothing is thrown, FAIL records the failure; an exception
// of another type escapes the handler and fails the test too.
TEST(BitmapFontErrors, NameTheFontFile) {
    try {
        buildBitmapFont("/nonexistent/Missing.ttf", "x.png", {});
        FAIL() << "no error";
    } catch (const ToolError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/Missing.ttf"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace veltrino::tools
