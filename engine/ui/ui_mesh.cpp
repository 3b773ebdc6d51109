/*
 * Adds quads to a mesh and lets components alter it once the graphic has built it. Switching a
 * modifier on or off marks the graphic dirty, so the next build runs with or without it.
 */
#include "engine/ui/ui_mesh.h"

#include <cmath>
#include <string>

#include "engine/ui/ui_graphic.h"

namespace engine::ui {

MeshTooLargeError::MeshTooLargeError()
    : std::runtime_error("the mesh has more than " + std::to_string(UiMeshBuilder::kMaxVertices) + " vertices") {}

void UiMeshBuilder::AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
    const std::uint32_t first = AddVertex(a);
    AddVertex(b);
    AddVertex(c);
    AddVertex(d);
    // The two triangles share the diagonal from a to c and wind the same way; with first = 4 they
    // are 4, 5, 6 and 6, 7, 4.
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void UiMeshModifier::OnEnabled() {
    if (auto* graphic = Get<UiGraphic>()) graphic->MarkMeshDirty();
}

void UiMeshModifier::OnDisabled() {
    if (auto* graphic = Get<UiGraphic>()) graphic->MarkMeshDirty();
}

void OutlineEffect::ModifyMesh(UiMeshBuilder& mesh) {
    // Taken out before the clear because the copies go into the same builder. The result has five
    // times the vertices, so an input above 200,000 makes AddVertex throw.
    const std::vector<UiVertex> original = std::move(mesh.vertices);
    const std::vector<std::uint32_t> triangles = std::move(mesh.triangles);
    mesh.Clear();
    const math::Color32 tint = math::Color32::From(outlineColor);
    const math::Vector2 shifts[] = {{outlineOffset.x, outlineOffset.y},
                                    {outlineOffset.x, -outlineOffset.y},
                                    {-outlineOffset.x, outlineOffset.y},
                                    {-outlineOffset.x, -outlineOffset.y}};
    const auto copy = [&](math::Vector2 shift, bool outline) {
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (UiVertex v : original) {
            if (outline) {
                v.position.x += shift.x;
                v.position.y += shift.y;
                // The outline fades with its vertex: tint alpha 128 over vertex alpha 128 gives
                // 64.
                const auto alpha = static_cast<std::uint8_t>(std::nearbyint(tint.a * (v.color.a / 255.0f)));
                v.color = {tint.r, tint.g, tint.b, alpha};
            }
            mesh.AddVertex(v);
        }
        for (const std::uint32_t index : triangles) mesh.triangles.push_back(base + index);
    };
    for (const math::Vector2 shift : shifts) copy(shift, true);
    // Added last, so its triangles follow the outline's and draw over them.
    copy({}, false);
}

}  // namespace engine::ui
