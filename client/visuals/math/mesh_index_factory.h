#pragma once

#include <cstdint>
#include <vector>

// Triangle index lists of regular meshes. Pure functions, any thread.
namespace tamrows::client::MeshIndexFactory {

// The indices of a grid of stripCount strips of quadsInStrip quads: the vertices form
// stripCount + 1 rows of quadsInStrip + 1 vertices, row-major. The list has room for stripCount ×
// quadsInStrip quads (6 entries each); each quad from start vertex s is the triangles (s, s + 1,
// s + a) and (s + a, s + 1, s + a + 1), a being the row length. The quad to the right of column
// `gap` is left out (its six entries, at the end of the list, stay 0); a negative gap leaves
// none out. No strips or no quads per strip give an empty list.
std::vector<std::int32_t> QuadStrip(std::int32_t stripCount, std::int32_t quadsInStrip, std::int32_t gap);

}  // namespace tamrows::client::MeshIndexFactory
