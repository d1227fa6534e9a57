/*
 * Cuts triangles to an upright rectangle, computing position, colour and texture coordinates for
 * each new corner. An upright quad in the usual index order is shrunk as a whole and stays four
 * vertices; other meshes go triangle by triangle through four edge cuts, and what remains is split
 * into triangles again. Results are gathered in local lists and then appended to the caller's. The
 * indices must already be in range, which Painter::drawTriangles checks before calling.
 */
#include "engine/render/TriangleClip.h"

#include <algorithm>
#include <cmath>

namespace veltrino::engine {
namespace {

// Blends every field from a at t = 0 to b at t = 1. Colour bytes are rounded, not truncated: 0 to
// 255 at 0.5 gives 128.
Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    const auto mixByte = [t](std::uint8_t from, std::uint8_t to) {
        return static_cast<std::uint8_t>(
            std::lround(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t));
    };
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, mixByte(a.r, b.r),     mixByte(a.g, b.g),
            mixByte(a.b, b.b),     mixByte(a.a, b.a),     a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

bool isUprightQuad(std::span<const Vertex> v, std::span<const int> i) {
    if (v.size() != 4 || i.size() != 6) return false;
    if (i[0] != 0 || i[1] != 1 || i[2] != 2 || i[3] != 1 || i[4] != 3 || i[5] != 2) return false;
    // Exact comparison is meant: a rotated or mirrored quad fails and takes the triangle path. The
    // last two tests guarantee the non-zero width and height that clipQuad divides by.
    return v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x && v[1].x > v[0].x &&
           v[2].y > v[0].y;
}

void clipQuad(std::span<const Vertex> v, const Rect& clip, std::vector<Vertex>& out,
              std::vector<int>& indices) {
    const float left = std::max(v[0].x, clip.x), right = std::min(v[1].x, clip.right());
    const float top = std::max(v[0].y, clip.y), bottom = std::min(v[2].y, clip.bottom());
    // No overlap, or only a shared edge: nothing is added.
    if (left >= right || top >= bottom) return;
    // Cut positions as fractions of the quad: 0..100 clipped at 25 gives tx0 = 0.25, so the
    // texture also starts a quarter in.
    const float tx0 = (left - v[0].x) / (v[1].x - v[0].x), tx1 = (right - v[0].x) / (v[1].x - v[0].x);
    const float ty0 = (top - v[0].y) / (v[2].y - v[0].y), ty1 = (bottom - v[0].y) / (v[2].y - v[0].y);
    // Blends along the top and bottom edges, then between them.
    const auto at = [&](float tx, float ty) { return lerp(lerp(v[0], v[1], tx), lerp(v[2], v[3], tx), ty); };
    const int base = static_cast<int>(out.size());
    out.insert(out.end(), {at(tx0, ty0), at(tx1, ty0), at(tx0, ty1), at(tx1, ty1)});
    for (const int index : {0, 1, 2, 1, 3, 2}) indices.push_back(base + index);
}

// One Sutherland-Hodgman pass: keeps the side of the edge where `inside` holds.
template <class Inside, class Cut>
std::vector<Vertex> clipEdge(const std::vector<Vertex>& polygon, Inside inside, Cut cut) {
    std::vector<Vertex> result;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Vertex& a = polygon[k];
        // Wraps round, so the closing edge from last to first is cut too.
        const Vertex& b = polygon[(k + 1) % polygon.size()];
        const bool inA = inside(a), inB = inside(b);
        if (inA) result.push_back(a);
        // cut runs only when a and b lie on different sides, so its divisor is never zero. For a
        // left edge at 10, going from x 0 to 40 gives 0.25. Adding the cut after a keeps the
        // corners in order.
        if (inA != inB) result.push_back(lerp(a, b, cut(a, b)));
    }
    return result;
}

void clipTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Rect& clip,
                  std::vector<Vertex>& out, std::vector<int>& indices) {
    std::vector<Vertex> polygon{a, b, c};
    const float l = clip.x, r = clip.right(), t = clip.y, btm = clip.bottom();
    // Each pass works on the previous one's result, and an empty polygon simply stays empty.
    polygon = clipEdge(
        polygon, [l](const Vertex& p) { return p.x >= l; },
        [l](const Vertex& p, const Vertex& q) { return (l - p.x) / (q.x - p.x); });
    polygon = clipEdge(
        polygon, [r](const Vertex& p) { return p.x <= r; },
        [r](const Vertex& p, const Vertex& q) { return (r - p.x) / (q.x - p.x); });
    polygon = clipEdge(
        polygon, [t](const Vertex& p) { return p.y >= t; },
        [t](const Vertex& p, const Vertex& q) { return (t - p.y) / (q.y - p.y); });
    polygon = clipEdge(
        polygon, [btm](const Vertex& p) { return p.y <= btm; },
        [btm](const Vertex& p, const Vertex& q) { return (btm - p.y) / (q.y - p.y); });
    // A triangle wholly outside one of the edges ends here.
    if (polygon.size() < 3) return;
    const int base = static_cast<int>(out.size());
    out.insert(out.end(), polygon.begin(), polygon.end());
    // A clipped triangle stays convex, so a fan from its first corner covers it: five corners give
    // (0,1,2), (0,2,3) and (0,3,4).
    for (int k = 1; k + 1 < static_cast<int>(polygon.size()); ++k) {
        indices.insert(indices.end(), {base, base + k, base + k + 1});
    }
}

}  // namespace

void clipTriangles(std::span<const Vertex> vertices, std::span<const int> indices, const Rect& clip,
                   std::vector<Vertex>& outVertices, std::vector<int>& outIndices) {
    // Leaves the outputs untouched; Painter reads the empty index list as nothing to draw.
    if (clip.isEmpty()) return;
    std::vector<Vertex> local;
    std::vector<int> localIndices;
    if (isUprightQuad(vertices, indices)) {
        clipQuad(vertices, clip, local, localIndices);
    } else {
        // One or two leftover indices at the end do not form a triangle and are ignored.
        for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
            const auto vertex = [&](std::size_t n) {
                return vertices[static_cast<std::size_t>(indices[k + n])];
            };
            clipTriangle(vertex(0), vertex(1), vertex(2), clip, local, localIndices);
        }
    }
    outVertices.insert(outVertices.end(), local.begin(), local.end());
    outIndices.insert(outIndices.end(), localIndices.begin(), localIndices.end());
}

}  // namespace veltrino::engine
