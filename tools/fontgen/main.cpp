// veltrino-fontgen --font FONT.ttf --out DIR --name NAME [--size PX]
// Writes DIR/NAME.fnt (BMFont text) and its page DIR/NAME.png: white glyphs, coverage in alpha.
#include <filesystem>
#include <iostream>

#include "tools/common/Arguments.h"
#include "tools/common/PngFile.h"
#include "tools/common/TextFile.h"
#include "tools/common/ToolMain.h"
#include "tools/fontgen/FontBuilder.h"

namespace fs = std::filesystem;
using namespace veltrino::tools;

// The font is built completely in memory before the output directory is touched, so a font that
// fails to build leaves no new files.
int main(int argc, char** argv) {
    return runTool("veltrino-fontgen", argc, argv, [](const std::vector<std::string>& raw) {
        const Arguments args(raw, {"font", "out", "name", "size"});
        const fs::path ttf = args.required("font");
        const fs::path outDir = args.required("out");
        const std::string name = args.required("name");
        FontBuildOptions options;
        // Margin, spacing and page side keep their defaults; the size alone can be changed from
        // the command line.
        options.pixelSize = args.integer("size", options.pixelSize);

        std::cout << "font " << name << ": rendering " << ttf.filename().string() << " at "
                  << options.pixelSize << " px\n";
        // This page name is written into the .fnt without outDir and must match the name given to
        // savePng, so the two files belong side by side.
        const BitmapFontPage built = buildBitmapFont(ttf, name + ".png", options);
        // An existing directory is fine here; a failure throws, and runTool turns it into exit
        // code 1.
        fs::create_directories(outDir);
        savePng(built.page, outDir / (name + ".png"));
        writeTextFile(outDir / (name + ".fnt"), bmFontText(built.font));
        std::cout << "font " << name << ": " << built.font.chars.size() << " glyphs, "
                  << built.font.kernings.size() << " kerning pairs on " << built.page.width << "x"
                  << built.page.height << '\n';
    });
}
