#pragma once

#include <filesystem>
#include <string>

#include "tools/common/Image.h"
#include "tools/fontgen/BmFont.h"

namespace veltrino::tools {

struct FontBuildOptions {
    int pixelSize = 72;  // big enough to stay crisp when labels scale it down to 40-70 units
    int margin = 2;      // transparent border inside each glyph picture, so filtering fades to nothing
    int spacing = 2;     // gap between glyph pictures on the page
    int maxPageSide = 2048;
};

struct BitmapFontPage {
    BmFont font;
    Image page;
};

// The game's glyph set from one TTF, packed into a single page named pageFile.
BitmapFontPage buildBitmapFont(const std::filesystem::path& ttf, const std::string& pageFile,
                               const FontBuildOptions& options);

}  // namespace veltrino::tools
