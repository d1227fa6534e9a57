// veltrino-atlas --out DIR --name NAME [--padding N] [--extrude N] [--max-side N] PICTURE.png...
// Writes DIR/NAME.png and DIR/NAME.xml; each picture becomes a frame named after its file stem.
#include <filesystem>
#include <iostream>

#include "tools/atlas/AtlasXml.h"
#include "tools/common/Arguments.h"
#include "tools/common/AtlasBuilder.h"
#include "tools/common/PngFile.h"
#include "tools/common/TextFile.h"
#include "tools/common/ToolError.h"
#include "tools/common/ToolMain.h"

namespace fs = std::filesystem;
using namespace veltrino::tools;

int main(int argc, char** argv) {
    return runTool("veltrino-atlas", argc, argv, [](const std::vector<std::string>& raw) {
        // Parsing rejects option names outside this list, so a new option must be added here as
        // well as read below.
        const Arguments args(raw, {"out", "name", "padding", "extrude", "max-side"});
        const fs::path outDir = args.required("out");
        const std::string name = args.required("name");
        if (args.positional().empty()) throw ToolError("atlas \"" + name + "\" has no pictures");

        AtlasOptions options;
        // The struct's own default serves as the fallback, so an omitted option leaves it
        // unchanged.
        options.padding = args.integer("padding", options.padding);
        options.extrude = args.integer("extrude", options.extrude);
        options.maxSide = args.integer("max-side", options.maxSide);

        std::vector<AtlasEntry> entries;
        for (const std::string& file : args.positional()) {
            // The stem drops folder and extension: ui/board.png becomes "board". Files with the
            // same stem in different folders therefore clash, and buildAtlas rejects them.
            entries.push_back({fs::path(file).stem().string(), loadPng(file)});
        }
        Atlas atlas;
        // Adds the atlas name to packing errors, which by themselves do not say which atlas
        // failed.
        try {
            atlas = buildAtlas(entries, options);
        } catch (const ToolError& e) {
            throw ToolError("atlas \"" + name + "\": " + e.what());
        }
        // Runs after packing has succeeded, so a rejected atlas creates no folder and no output.
        fs::create_directories(outDir);
        savePng(atlas.page, outDir / (name + ".png"));
        // The XML refers to the page by bare file name, without the output folder.
        writeTextFile(outDir / (name + ".xml"), atlasXml(name + ".png", atlas.frames));
        std::cout << "atlas " << name << ": " << atlas.frames.size() << " frames on " << atlas.page.width
                  << "x" << atlas.page.height << '\n';
    });
}
