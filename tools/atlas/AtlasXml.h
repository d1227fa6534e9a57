#pragma once

#include <string>
#include <vector>

#include "tools/common/AtlasBuilder.h"

namespace veltrino::tools {

// The TextureAtlas XML the engine reads: <TextureAtlas imagePath><SubTexture name x y width height/>.
std::string atlasXml(const std::string& imagePath, const std::vector<AtlasFrame>& frames);

}  // namespace veltrino::tools
