#pragma once

#include "engine/core/Rect.h"
#include "engine/render/RenderDevice.h"

#include <span>
#include <vector>

namespace veltrino::engine {

// Appends the part of a mesh that lies inside `clip` to `outVertices`/`outIndices` (indices relative
// to the first appended vertex). Colours and texture coordinates are interpolated at the cut. An
// upright quad in the painter's order stays one quad in that order, so backends that copy such quads
// as rects still can.
void clipTriangles(std::span<const Vertex> vertices, std::span<const int> indices, const Rect& clip,
                   std::vector<Vertex>& outVertices, std::vector<int>& outIndices);

}  // namespace veltrino::engine
