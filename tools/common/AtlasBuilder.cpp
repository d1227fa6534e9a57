/*
 * Turns named pictures into one page and a list of frames. It validates and sorts the entries,
 * enlarges each to a cell with room for its border, has the cells packed, then copies the pictures
 * in and records where they landed.
 */
#include "tools/common/AtlasBuilder.h"

#include <algorithm>
#include <set>

#include "tools/common/RectPacker.h"
#include "tools/common/ToolError.h"

namespace veltrino::tools {

Atlas buildAtlas(const std::vector<AtlasEntry>& entries, const AtlasOptions& options) {
    // Pointers avoid copying pixels while sorting; they refer to the caller's entries, which
    // outlive this call.
    std::vector<const AtlasEntry*> sorted;
    sorted.reserve(entries.size());
    std::set<std::string> names;
    for (const AtlasEntry& entry : entries) {
        if (!names.insert(entry.name).second) throw ToolError("two pictures named \"" + entry.name + "\"");
        if (entry.image.width <= 0 || entry.image.height <= 0) {
            throw ToolError("picture \"" + entry.name + "\" is empty");
        }
        sorted.push_back(&entry);
    }
    // Input order must not change the page: the same pictures always give the same bytes.
    std::sort(sorted.begin(), sorted.end(),
              [](const AtlasEntry* a, const AtlasEntry* b) { return a->name < b->name; });

    // Extrusion is needed on both sides, padding once per cell. With extrude 1 and padding 2 the
    // border is 4, so a 20x15 picture takes a 24x19 cell.
    const int border = 2 * options.extrude + options.padding;
    std::vector<PackSize> cells;
    cells.reserve(sorted.size());
    for (const AtlasEntry* entry : sorted) {
        cells.push_back({entry->image.width + border, entry->image.height + border});
    }
    auto bin = packIntoSmallestBin(cells, options.maxSide);
    if (!bin) {
        throw ToolError("pictures do not fit into one " + std::to_string(options.maxSide) + "x" +
                        std::to_string(options.maxSide) + " page; move some into another atlas");
    }

    Atlas atlas{Image(bin->width, bin->height), {}};
    // The packer returns rects in the order of cells, which follows sorted, so one index serves
    // both.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const PackRect& cell = bin->rects[i];
        const Image& image = sorted[i]->image;
        // Leaves room for the extruded pixels at the left and top; the padding ends up at the
        // right and bottom of the cell.
        const int x = cell.x + options.extrude;
        const int y = cell.y + options.extrude;
        blitExtruded(image, atlas.page, x, y, options.extrude);
        atlas.frames.push_back({sorted[i]->name, x, y, image.width, image.height});
    }
    return atlas;
}

}  // namespace veltrino::tools
