/*
 * Turns atlas XML into a TextureAtlas in one pass: parse the buffer, find the root, then build one
 * AtlasFrame for each SubTexture in document order. Numbers go through readInt, so a bad one ends
 * the whole parse with an AssetError and no partial atlas is returned. Duplicate names are kept,
 * and rects are not compared with the picture's size, which is unknown here.
 */
#include "engine/assets/TextureAtlas.h"

#include "engine/assets/AssetError.h"

#include <pugixml.hpp>

namespace veltrino::engine {

namespace {

// An absent optional attribute gives 0, but one that is present must parse, even when optional.
int readInt(const pugi::xml_node& node, const char* name, bool required, const std::string& source) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        if (required) {
            throw AssetError(
                source, std::string("SubTexture \"") + node.attribute("name").value() + "\" has no " + name);
        }
        return 0;
    }
    const std::string_view text = attribute.value();
    std::size_t used = 0;
    try {
        const double value = std::stod(std::string(text), &used);
        // The whole text must be consumed, so "12px" fails with 2 of 4 characters used. Fractions
        // are cut toward zero: "12.7" gives 12. The range check keeps the cast to int defined and
        // also rejects NaN.
        if (used == text.size() && value > -1e6 && value < 1e6) return static_cast<int>(value);
    } catch (const std::exception&) {
    }
    // Reached both when stod throws, as for empty text, and when the check above fails.
    throw AssetError(source, std::string("bad number \"") + attribute.value() + "\" for " + name);
}

}  // namespace

TextureAtlas parseTextureAtlas(std::string_view xml, const std::string& source) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) throw AssetError(source, std::string("malformed XML: ") + parsed.description());
    const pugi::xml_node root = document.child("TextureAtlas");
    if (!root) throw AssetError(source, "no TextureAtlas element");

    TextureAtlas atlas;
    atlas.imagePath = root.attribute("imagePath").value();
    for (const pugi::xml_node& sub : root.children("SubTexture")) {
        AtlasFrame frame;
        frame.name = sub.attribute("name").value();
        if (frame.name.empty()) throw AssetError(source, "SubTexture without a name");
        frame.x = readInt(sub, "x", true, source);
        frame.y = readInt(sub, "y", true, source);
        frame.width = readInt(sub, "width", true, source);
        frame.height = readInt(sub, "height", true, source);
        frame.frameX = readInt(sub, "frameX", false, source);
        frame.frameY = readInt(sub, "frameY", false, source);
        frame.frameWidth = readInt(sub, "frameWidth", false, source);
        frame.frameHeight = readInt(sub, "frameHeight", false, source);
        // frameX and frameY may be negative, so they are not tested here. A width of "0.5" has
        // already become 0 and is refused.
        if (frame.x < 0 || frame.y < 0 || frame.width <= 0 || frame.height <= 0 || frame.frameWidth < 0 ||
            frame.frameHeight < 0) {
            throw AssetError(source, "SubTexture \"" + frame.name + "\" has a negative or empty rect");
        }
        atlas.frames.push_back(std::move(frame));
    }
    return atlas;
}

}  // namespace veltrino::engine
