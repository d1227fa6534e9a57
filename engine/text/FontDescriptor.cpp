/*
 * Parses the text form of a BMFont descriptor into a FontDescriptor, or throws an AssetError that
 * names the source and, for problems in a line, its number. parseFontDescriptor cuts the text into
 * lines, Line splits each into a tag and key=value fields, and the branch for the tag converts
 * them with range checks. Pages and chars need the common line first, because it gives the page
 * count and size they are checked against. Requirements on the file as a whole are checked after
 * the last line.
 */
#include "engine/text/FontDescriptor.h"

#include "engine/assets/AssetError.h"

#include <charconv>
#include <filesystem>
#include <optional>

namespace veltrino::engine {
namespace {

constexpr int kMaxPages = 64;
constexpr int kMaxDimension = 1 << 16;

// One line split into views of the caller's text, without copying. The text and the source string
// must therefore outlive it.
class Line {
public:
    Line(std::string_view text, const std::string& source, int number) : source_(source), number_(number) {
        std::size_t pos = 0;
        skipSpace(text, pos);
        const std::size_t tagEnd = text.find_first_of(" \t", pos);
        tag_ = text.substr(pos, tagEnd == std::string_view::npos ? text.size() - pos : tagEnd - pos);
        pos = tagEnd == std::string_view::npos ? text.size() : tagEnd;
        // Lines of other kinds (chars count, kernings count, anything newer) are not read at all.
        if (tag_ != "info" && tag_ != "common" && tag_ != "page" && tag_ != "char" && tag_ != "kerning")
            return;
        while (true) {
            skipSpace(text, pos);
            if (pos >= text.size()) break;
            const std::size_t eq = text.find('=', pos);
            const std::size_t space = text.find_first_of(" \t", pos);
            // A blank before the next '=' means a word without a value: "bold size=12" fails at
            // "bold". With no '=' and no blank left, the substr length wraps to a huge number and
            // is cut to the rest of the line.
            if (eq == std::string_view::npos || (space != std::string_view::npos && space < eq)) {
                fail("expected key=value at \"" + std::string(text.substr(pos, space - pos)) + "\"");
            }
            const std::string_view key = text.substr(pos, eq - pos);
            pos = eq + 1;
            std::string_view value;
            // A quoted value may contain blanks and '=', as in face="My Font". There is no escape
            // character: the next quote ends it.
            if (pos < text.size() && text[pos] == '"') {
                const std::size_t close = text.find('"', pos + 1);
                if (close == std::string_view::npos) fail("unterminated quote in " + std::string(key));
                value = text.substr(pos + 1, close - pos - 1);
                pos = close + 1;
            } else {
                const std::size_t end = text.find_first_of(" \t", pos);
                value = text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
                pos = end == std::string_view::npos ? text.size() : end;
            }
            fields_.emplace_back(key, value);
        }
    }

    [[nodiscard]] std::string_view tag() const { return tag_; }

    // When a key is repeated, the first value wins.
    [[nodiscard]] std::optional<std::string_view> find(std::string_view key) const {
        for (const auto& [name, value] : fields_) {
            if (name == key) return value;
        }
        return std::nullopt;
    }
    [[nodiscard]] std::string_view text(std::string_view key) const {
        const auto value = find(key);
        if (!value) fail("missing " + std::string(key));
        return *value;
    }
    [[nodiscard]] int number(std::string_view key) const { return parse(key, text(key)); }
    [[nodiscard]] int number(std::string_view key, int fallback) const {
        const auto value = find(key);
        return value ? parse(key, *value) : fallback;
    }
    // Both limits are inclusive.
    [[nodiscard]] int bounded(std::string_view key, int low, int high) const {
        const int value = number(key);
        if (value < low || value > high) {
            fail(std::string(key) + "=" + std::to_string(value) + " is outside " + std::to_string(low) +
                 ".." + std::to_string(high));
        }
        return value;
    }

    [[noreturn]] void fail(const std::string& problem) const {
        throw AssetError(source_, "line " + std::to_string(number_) + ": " + problem);
    }

private:
    static void skipSpace(std::string_view text, std::size_t& pos) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    }
    // The whole value must be one decimal integer: "12px" stops early and fails, as do an empty
    // value, a leading plus and a number too large for int.
    [[nodiscard]] int parse(std::string_view key, std::string_view value) const {
        int result = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
        if (error != std::errc{} || end != value.data() + value.size() || value.empty()) {
            fail(std::string(key) + " is not a number: \"" + std::string(value) + "\"");
        }
        return result;
    }

    const std::string& source_;
    int number_;
    std::string_view tag_;
    std::vector<std::pair<std::string_view, std::string_view>> fields_;
};

// Accepts names such as "pages/a.png". Backslashes and colons are refused on every platform, so
// Windows separators and drive letters do not depend on how the local path class reads them.
bool isPlainRelative(const std::string& file) {
    if (file.empty() || file.find('\\') != std::string::npos || file.find(':') != std::string::npos)
        return false;
    const std::filesystem::path path(file);
    if (path.is_absolute() || path.has_root_path()) return false;
    // Compares whole path components, so "a/../b.png" is refused while "a..b.png" passes.
    for (const auto& part : path) {
        if (part == "..") return false;
    }
    return true;
}

// Needs the common line to have been read, since scaleW, scaleH and the page list set the limits
// here.
void readChar(const Line& line, FontDescriptor& font) {
    FontGlyph glyph;
    const int id = line.bounded("id", 0, 0x10FFFF);
    glyph.id = static_cast<char32_t>(id);
    glyph.x = line.bounded("x", 0, font.scaleW);
    glyph.y = line.bounded("y", 0, font.scaleH);
    // The limit shrinks with the position so that the glyph ends inside the page: with scaleW 256
    // and x 250, the width can be 0 to 6.
    glyph.width = line.bounded("width", 0, font.scaleW - glyph.x);
    glyph.height = line.bounded("height", 0, font.scaleH - glyph.y);
    glyph.xOffset = line.bounded("xoffset", -kMaxDimension, kMaxDimension);
    glyph.yOffset = line.bounded("yoffset", -kMaxDimension, kMaxDimension);
    glyph.xAdvance = line.bounded("xadvance", -kMaxDimension, kMaxDimension);
    // A missing page key means page 0.
    glyph.page = line.number("page", 0);
    if (glyph.page < 0 || glyph.page >= static_cast<int>(font.pages.size())) {
        line.fail("char " + std::to_string(id) + " is on page " + std::to_string(glyph.page) +
                  ", which is not declared");
    }
    // emplace leaves an existing entry alone and reports it, which is how a second definition is
    // noticed.
    if (!font.glyphs.emplace(glyph.id, glyph).second)
        line.fail("char " + std::to_string(id) + " is defined twice");
}

}  // namespace

FontDescriptor parseFontDescriptor(std::string_view text, const std::string& source) {
    FontDescriptor font;
    bool haveInfo = false, haveCommon = false;
    int declaredPages = 0;
    int number = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        // On a last line without a newline the position is npos, and substr then takes everything
        // that remains.
        std::string_view raw = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        ++number;
        // Files with CRLF endings would otherwise carry the '\r' into the last value and break its
        // number.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const Line line(raw, source, number);
        const std::string_view tag = line.tag();
        if (tag == "info") {
            font.face = std::string(line.find("face").value_or(""));
            // Negative sizes mean "matched to cell height" in the generator; the magnitude is the size.
            const int size = line.bounded("size", -kMaxDimension, kMaxDimension);
            // Negating cannot overflow, because the value was limited to 65536 either way.
            font.size = size < 0 ? -size : size;
            font.bold = line.number("bold", 0) != 0;
            haveInfo = true;
        } else if (tag == "common") {
            font.lineHeight = line.bounded("lineHeight", 1, kMaxDimension);
            font.base = line.bounded("base", 0, kMaxDimension);
            font.scaleW = line.bounded("scaleW", 1, kMaxDimension);
            font.scaleH = line.bounded("scaleH", 1, kMaxDimension);
            declaredPages = line.bounded("pages", 1, kMaxPages);
            // Creates one empty name per declared page; an empty name marks a page whose line has
            // not come yet.
            font.pages.resize(static_cast<std::size_t>(declaredPages));
            haveCommon = true;
        } else if (tag == "page") {
            if (!haveCommon) line.fail("page before common");
            // With pages=2 the ids 0 and 1 are valid, so the index below stays in range.
            const int id = line.bounded("id", 0, declaredPages - 1);
            std::string file(line.text("file"));
            // Also refuses an empty name, which keeps the empty string free to mean "not set".
            if (!isPlainRelative(file))
                line.fail("page file \"" + file + "\" is not a relative path inside the font's folder");
            if (!font.pages[static_cast<std::size_t>(id)].empty())
                line.fail("page " + std::to_string(id) + " is defined twice");
            font.pages[static_cast<std::size_t>(id)] = std::move(file);
        } else if (tag == "char") {
            if (!haveCommon) line.fail("char before common");
            readChar(line, font);
        } else if (tag == "kerning") {
            const auto first = static_cast<char32_t>(line.bounded("first", 0, 0x10FFFF));
            const auto second = static_cast<char32_t>(line.bounded("second", 0, 0x10FFFF));
            // A repeated pair takes the last amount, unlike a repeated char, which is an error.
            // Kerning does not depend on the page data, so it may precede the common line.
            font.kernings[{first, second}] = line.bounded("amount", -kMaxDimension, kMaxDimension);
        }
    }
    if (!haveInfo) throw AssetError(source, "no info line: not a text BMFont descriptor");
    if (!haveCommon) throw AssetError(source, "no common line");
    // Catches a declared page that never got its own line.
    for (std::size_t id = 0; id < font.pages.size(); ++id) {
        if (font.pages[id].empty()) throw AssetError(source, "page " + std::to_string(id) + " has no file");
    }
    // Done at the end because the info line can come before the common line that supplies the
    // height.
    if (font.size == 0) font.size = font.lineHeight;
    return font;
}

}  // namespace veltrino::engine
