#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_component.h"

namespace engine::ui {

// One vertex of a UI mesh: a position in the graphic's local space, a colour and a texture coordinate.
struct UiVertex {
    math::Vector3 position;
    math::Color32 color;
    math::Vector2 uv0;
    friend bool operator==(const UiVertex&, const UiVertex&) = default;
};

// Thrown when a mesh would pass kMaxVertices.
class MeshTooLargeError : public std::runtime_error {
public:
    MeshTooLargeError();
};

// The mesh a graphic builds: vertices and triangles (three vertex indices each). Refuses to hold
// more than kMaxVertices vertices (MeshTooLargeError).
class UiMeshBuilder {
public:
    static constexpr std::size_t kMaxVertices = 1'000'000;

    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> triangles;

    void Clear() {
        vertices.clear();
        triangles.clear();
    }
    // Adds a vertex; returns its index.
    std::uint32_t AddVertex(const UiVertex& vertex) {
        if (vertices.size() >= kMaxVertices) throw MeshTooLargeError();
        vertices.push_back(vertex);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
    }
    // Adds four vertices (bottom-left, top-left, top-right, bottom-right by convention) and the
    // triangles (0, 1, 2) and (2, 3, 0) over them.
    void AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d);
};

// A component that changes the mesh of the graphic on its object after the graphic built it; the
// enabled modifiers of an object run in component order. Main thread.
class UiMeshModifier : public UiComponent {
public:
    UiMeshModifier() : UiComponent(kModifier) {}
    virtual void ModifyMesh(UiMeshBuilder& mesh) = 0;
    // Marks the graphic on the own object for rebuilding.
    void OnEnabled() override;
    void OnDisabled() override;
};

// Draws an outline: four copies of the mesh shifted by (±x, ±y) of `outlineOffset`, in
// `outlineColor` (its alpha times each vertex's), under the original.
class OutlineEffect : public UiMeshModifier {
public:
    math::Color outlineColor{0, 0, 0, 0.5f};
    math::Vector2 outlineOffset{1, -1};

    void ModifyMesh(UiMeshBuilder& mesh) override;
};

}  // namespace engine::ui
