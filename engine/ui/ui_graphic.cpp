/*
 * Builds a graphic's mesh and keeps the last result. RebuildMesh runs BuildMesh and then the
 * enabled modifiers on the same object, while RebuildIn first lends the build a rect that is
 * already computed, so PixelAdjustedRect need not work it out again. Enabling marks the mesh
 * dirty, and both enabling and disabling report a layout change.
 */
#include "engine/ui/ui_graphic.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

const render::Texture& UiGraphic::DrawnTexture() const {
    return mainTexture != nullptr ? *mainTexture : render::Texture::White();
}

math::Rect UiGraphic::PixelAdjustedRect() const {
    if (buildRect_ != nullptr) return *buildRect_;
    const UiRect* rect = Rect();
    return rect == nullptr ? math::Rect{} : rect->rect();
}

void UiGraphic::BuildMesh(UiMeshBuilder& mesh) {
    const math::Rect r = PixelAdjustedRect();
    const math::Color32 c = math::Color32::From(color);
    mesh.AddQuad({{r.x, r.y, 0}, c, {0, 0}}, {{r.x, r.y + r.height, 0}, c, {0, 1}},
                 {{r.x + r.width, r.y + r.height, 0}, c, {1, 1}}, {{r.x + r.width, r.y, 0}, c, {1, 0}});
}

bool UiGraphic::HitTest(math::Vector2, const view::Camera*) const { return true; }

void UiGraphic::RebuildIn(const math::Rect& rect, bool modifiers) {
    // Points at the caller's rect for this call alone; Reset clears the pointer on every way out,
    // a throw included, so no later PixelAdjustedRect reads a rect that is gone.
    buildRect_ = &rect;
    struct Reset {
        const math::Rect*& rect;
        ~Reset() { rect = nullptr; }
    } reset{buildRect_};
    if (modifiers) {
        RebuildMesh();
        return;
    }
    // Cleared before the build, so a mark made while building is kept and a build that throws is
    // not asked for again by this flag.
    dirty_ = false;
    mesh_.Clear();
    try {
        BuildMesh(mesh_);
    } catch (const std::exception& e) {
        mesh_.Clear();
        core::Log::Write(core::LogType::Exception, "[UiGraphic] " + Owner().Path() + ": BuildMesh: " + e.what());
    }
}

void UiGraphic::RebuildMesh() {
    dirty_ = false;
    mesh_.Clear();
    // Names the stage under way, so the log tells a failed build from a failed modifier.
    const char* step = "BuildMesh";
    try {
        BuildMesh(mesh_);
        step = "ModifyMesh";
        const core::SceneObject& object = Owner();
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            core::Component* c = object.ComponentAt(i);
            if (auto* modifier = dynamic_cast<UiMeshModifier*>(c); modifier != nullptr && modifier->enabled()) {
                modifier->ModifyMesh(mesh_);
            }
        }
    } catch (const std::exception& e) {
        mesh_.Clear();
        core::Log::Write(core::LogType::Exception, "[UiGraphic] " + Owner().Path() + ": " + step + ": " + e.what());
    }
}

UiRect* UiGraphic::Rect() const { return Get<UiRect>(); }

Canvas* UiGraphic::OwnCanvas() const { return Canvas::Find(Owner()); }

void UiGraphic::OnEnabled() {
    MarkMeshDirty();
    UiLayout::Changed();
}

void UiGraphic::OnDisabled() { UiLayout::Changed(); }

}  // namespace engine::ui
