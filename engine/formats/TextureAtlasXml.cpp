/*
 * Builds the list of named atlas rects from XML and looks them up by name. parseTextureAtlasXml
 * takes the picture path from the root, then passes each SubTexture element to readSubTexture,
 * which validates it alone; uniqueness of names is checked in the loop, where all earlier ones are
 * known. The first bad entry throws, so a caller never gets a partly read atlas.
 */
#include "engine/formats/TextureAtlasXml.h"

#include "engine/formats/FormatError.h"
#include "engine/formats/XmlValues.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace veltrino::engine {
namespace {

constexpr const char* kFrameAttributes[] = {"frameX", "frameY", "frameWidth", "frameHeight"};

int nonNegative(const pugi::xml_node& node, const char* name, const std::string& where) {
    const int value = intAttribute(node, name, where);
    if (value < 0) throw FormatError(where + ": attribute \"" + name + "\" is negative");
    return value;
}

// `index` counts from 0 and is shown from 1, so the first entry is reported as, say, SubTexture 1
// "hero".
AtlasSubTexture readSubTexture(const pugi::xml_node& node, std::size_t index) {
    AtlasSubTexture sub;
    sub.name = node.attribute("name").value();
    const std::string where = "SubTexture " + std::to_string(index + 1) +
                              (sub.name.empty() ? std::string() : " \"" + sub.name + "\"");
    if (sub.name.empty()) throw FormatError(where + ": attribute \"name\" is missing or empty");
    sub.x = nonNegative(node, "x", where);
    sub.y = nonNegative(node, "y", where);
    sub.width = nonNegative(node, "width", where);
    sub.height = nonNegative(node, "height", where);

    const auto given =
        std::count_if(std::begin(kFrameAttributes), std::end(kFrameAttributes),
                      [&](const char* name) { return static_cast<bool>(node.attribute(name)); });
    // With no frame attributes frameWidth stays 0, which is what makes trimmed() answer false.
    if (given == 0) return sub;
    if (given != std::ssize(kFrameAttributes)) {
        throw FormatError(where + ": frameX, frameY, frameWidth and frameHeight go together");
    }
    // Frame offsets may be negative, unlike the sizes: a frame starting 3 pixels left of the rect
    // has frameX -3.
    sub.frameX = intAttribute(node, "frameX", where);
    sub.frameY = intAttribute(node, "frameY", where);
    sub.frameWidth = nonNegative(node, "frameWidth", where);
    sub.frameHeight = nonNegative(node, "frameHeight", where);
    // A frameWidth of 0 would read as not trimmed although a frame was given.
    if (sub.frameWidth == 0 || sub.frameHeight == 0) {
        throw FormatError(where + ": a trimmed frame needs a frameWidth and a frameHeight above 0");
    }
    return sub;
}

}  // namespace

// Linear search for the exact name, null when there is none. The pointer leads into subTextures,
// so it ends with the atlas or when that vector reallocates.
const AtlasSubTexture* TextureAtlasXml::find(std::string_view name) const {
    const auto found = std::find_if(subTextures.begin(), subTextures.end(),
                                    [name](const AtlasSubTexture& sub) { return sub.name == name; });
    return found == subTextures.end() ? nullptr : &*found;
}

TextureAtlasXml parseTextureAtlasXml(std::string_view xml) {
    pugi::xml_document document;
    const pugi::xml_node root = loadXmlRoot(document, xml, "TextureAtlas");
    TextureAtlasXml atlas;
    atlas.imagePath = root.attribute("imagePath").value();
    if (atlas.imagePath.empty())
        throw FormatError("TextureAtlas: attribute \"imagePath\" is missing or empty");

    std::set<std::string, std::less<>> seen;
    for (const pugi::xml_node& node : root.children("SubTexture")) {
        AtlasSubTexture sub = readSubTexture(node, atlas.subTextures.size());
        // The set keeps its own copy of the name, which must be taken before `sub` is moved into
        // the list.
        if (!seen.insert(sub.name).second)
            throw FormatError("SubTexture name \"" + sub.name + "\" is used twice");
        atlas.subTextures.push_back(std::move(sub));
    }
    return atlas;
}

}  // namespace veltrino::engine
