/*
 * Builds the triangle index list by walking the start vertices of the quads row by row, appending
 * six entries per quad.
 */
#include "client/visuals/math/mesh_index_factory.h"

#include <cstddef>

namespace tamrows::client::MeshIndexFactory {

// With one strip of two quads a row has 3 vertices: s = 0 gives 0, 1, 3, 3, 1, 4 and s = 1 gives
// 1, 2, 4, 4, 2, 5.
std::vector<std::int32_t> QuadStrip(std::int32_t stripCount, std::int32_t quadsInStrip, std::int32_t gap) {
    if (stripCount <= 0 || quadsInStrip <= 0) return {};
    // 64 bits keep the + 1 and the product with stripCount from overflowing.
    const std::int64_t rowLength = std::int64_t{quadsInStrip} + 1;
    std::vector<std::int32_t> indices(static_cast<std::size_t>(stripCount) * static_cast<std::size_t>(quadsInStrip) * 6);
    const auto at = [](std::int64_t vertex) { return static_cast<std::int32_t>(vertex); };
    std::size_t next = 0;
    for (std::int64_t s = 0; s < stripCount * rowLength && next + 6 <= indices.size();) {
        indices[next++] = at(s);
        indices[next++] = at(s + 1);
        indices[next++] = at(s + rowLength);
        indices[next++] = at(s + rowLength);
        indices[next++] = at(s + 1);
        indices[next++] = at(s + rowLength + 1);
        const std::int64_t column = s % rowLength;
        // The last quad of a row steps over the row's last vertex to the next row's first.
        s += (column == gap || column == quadsInStrip - 1) ? 2 : 1;
    }
    return indices;
}

}  // namespace tamrows::client::MeshIndexFactory
