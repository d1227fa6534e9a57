#pragma once

#include <string>
#include <vector>

#include "tools/common/Image.h"

namespace veltrino::tools {

struct AtlasEntry {
    std::string name;
    Image image;
};

struct AtlasFrame {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct AtlasOptions {
    int padding = 2;  // empty pixels between two frames' extruded borders
    int extrude = 1;  // edge pixels repeated around each frame
    int maxSide = 2048;
};

struct Atlas {
    Image page;
    std::vector<AtlasFrame> frames;  // sorted by name
};

// Packs the entries into one page. Throws ToolError on duplicate names, empty images or when
// they do not fit into maxSide by maxSide.
Atlas buildAtlas(const std::vector<AtlasEntry>& entries, const AtlasOptions& options);

}  // namespace veltrino::tools
