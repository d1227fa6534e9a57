/*
 * Builds the atlas description as a pugixml tree, one element per frame in the order given, and
 * returns it as indented text.
 */
#include "tools/atlas/AtlasXml.h"

#include <pugixml.hpp>

#include <sstream>

namespace veltrino::tools {

std::string atlasXml(const std::string& imagePath, const std::vector<AtlasFrame>& frames) {
    pugi::xml_document doc;
    // The declaration must be the first child, because XML permits nothing before it.
    auto declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("TextureAtlas");
    root.append_attribute("imagePath") = imagePath.c_str();
    for (const AtlasFrame& frame : frames) {
        auto sub = root.append_child("SubTexture");
        // pugixml copies the string and escapes special characters when saving, so names may
        // contain & or quotes.
        sub.append_attribute("name") = frame.name.c_str();
        sub.append_attribute("x") = frame.x;
        sub.append_attribute("y") = frame.y;
        sub.append_attribute("width") = frame.width;
        sub.append_attribute("height") = frame.height;
    }
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

}  // namespace veltrino::tools
