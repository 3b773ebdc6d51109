#pragma once

#include <boost/describe.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_mesh.h"

namespace engine::view {
class Camera;
}

namespace engine::ui {

class UiRect;
class Canvas;

// Something drawn on a canvas: a mesh over its object's rect, in `color`, with a texture. The mesh
// is built by BuildMesh, then changed by the object's mesh modifiers; a graphic marked dirty (or
// whose rect changed size) is rebuilt in the layout phase (12). A graphic draws and is hit only
// below an enabled canvas. Main thread.
class UiGraphic : public UiComponent {
public:
    UiGraphic() : UiComponent(kGraphic) {}
    math::Color color{1, 1, 1, 1};
    // Whether hit testing sees it.
    bool hitTarget = true;
    // Whether the rect clips above it clip it (drawing and hits).
    bool maskable = true;
    // The texture it draws with; none: the white texture.
    const render::Texture* mainTexture = nullptr;
    // The material it draws with; none: the UI's default (render::Material::UiDefault()). It must
    // outlive its use by the graphic.
    const render::Material* material = nullptr;

    // The texture it draws with now (the white texture when it names none).
    virtual const render::Texture& DrawnTexture() const;
    // The material it draws with now.
    const render::Material& DrawnMaterial() const {
        return material != nullptr ? *material : render::Material::UiDefault();
    }
    // Asks for the mesh to be rebuilt in the next layout phase.
    void MarkMeshDirty() { dirty_ = true; }
    bool MeshDirty() const { return dirty_; }
    // Builds the mesh in local space; the default is one quad over PixelAdjustedRect, in `color`,
    // uv (0, 0) bottom-left to (1, 1) top-right.
    virtual void BuildMesh(UiMeshBuilder& mesh);
    // Whether a hit at screen point `screen` (inside the rect and clips) counts; camera: the
    // canvas's camera, or nullptr on a canvas without one. The default is true.
    virtual bool HitTest(math::Vector2 screen, const view::Camera* camera) const;
    // The rect the mesh covers: the own rect as it is (no snapping to pixels).
    math::Rect PixelAdjustedRect() const;

    // Rebuilds the mesh now: BuildMesh, then the modifiers. A throw is logged with the object's
    // path and leaves the mesh empty; so is a mesh over UiMeshBuilder::kMaxVertices vertices.
    void RebuildMesh();
    // The mesh last built (local space).
    const UiMeshBuilder& Mesh() const { return mesh_; }
    // The own object's rect, or nullptr.
    UiRect* Rect() const;
    // The canvas it is drawn on: the nearest canvas on its object or above; nullptr when none.
    Canvas* OwnCanvas() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Canvas;
    // RebuildMesh with the rect the layout walk found and whether the object has modifiers.
    void RebuildIn(const math::Rect& rect, bool modifiers);
    UiMeshBuilder mesh_;
    // While the layout walk rebuilds the mesh: the rect it found.
    const math::Rect* buildRect_ = nullptr;
    bool dirty_ = true;
};
BOOST_DESCRIBE_STRUCT(UiGraphic, (), (color, hitTarget, maskable))

// Lets a hit on a graphic count or not: every enabled filter on the graphic's object and its
// ancestors must accept the screen point.
class HitFilter {
public:
    virtual ~HitFilter() = default;
    virtual bool AcceptsHit(math::Vector2 screen, const view::Camera* camera) const = 0;
};

}  // namespace engine::ui
