#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/mesh.h"

// The pieces the generated scene meshes of this folder share: index helpers that append to a
// triangle list and the binding of a built mesh to its object's mesh display. Main thread.
namespace tamrows::client::detail {

// Triangles (left0, right0, left1) and (right1, left1, right0): one quad between two strips.
void AddStripQuad(std::vector<std::uint32_t>& indices, std::uint32_t left0, std::uint32_t left1, std::uint32_t right0,
                  std::uint32_t right1);
// A closed fan: for each v from firstVertex to firstVertex + vertexCount − 1 the triangle
// (center, previous, v), the previous of the first being the last; nothing for no vertices.
void AddStarPolygon(std::vector<std::uint32_t>& indices, std::uint32_t center, std::uint32_t firstVertex,
                    std::uint32_t vertexCount);
// Empties `mesh` (one empty sub-mesh, no vertices), keeping the object and its name.
void ClearGeneratedMesh(engine::render::Mesh& mesh);
// Hands `mesh` to the mesh display on `owner` (added when it has none) with the sorting layer and
// order.
void BindGeneratedMesh(engine::core::SceneObject& owner, const engine::render::Mesh& mesh, std::pair<int, int> sorting);

}  // namespace tamrows::client::detail
