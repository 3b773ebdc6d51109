/*
 * Feeds an island's colours and shape values to its shader through a material copy held by the
 * component. Enabling the component makes the copy from the graphic's current material, writes the
 * fields into it and points the graphic at it. Later enables reuse that copy, and a changed field
 * reaches it only when GetModifiedMaterial runs again.
 */
#include "client/features/expeditions/map/island_view.h"

#include "engine/render/shader.h"
#include "engine/ui/ui_graphic.h"

namespace tamrows::client::world_map {

const int IslandView::FirstColor = engine::render::PropertyId("_FirstColor");
const int IslandView::SecondColor = engine::render::PropertyId("_SecondColor");
const int IslandView::ShoreColor = engine::render::PropertyId("_ShoreColor");
const int IslandView::ShowShore = engine::render::PropertyId("_ShowShore");
const int IslandView::Angle = engine::render::PropertyId("_Angle");
const int IslandView::Middle = engine::render::PropertyId("_Middle");
const int IslandView::Strength = engine::render::PropertyId("_Strength");

// A copy keeps the values, not the private material: it makes its own on first use.
IslandView::IslandView(const IslandView& other)
    : Component(other), topColor(other.topColor), bottomColor(other.bottomColor), showShore(other.showShore),
      shoreColor(other.shoreColor), angle(other.angle), middle(other.middle), strength(other.strength) {}

const engine::render::Material& IslandView::GetModifiedMaterial(const engine::render::Material& base) {
    // Only the first call uses base; later ones ignore it and just rewrite the values.
    if (!material_.has_value()) material_.emplace(base);
    engine::render::Material& copy = *material_;
    copy.SetColor(FirstColor, topColor);
    copy.SetColor(SecondColor, bottomColor);
    copy.SetColor(ShoreColor, shoreColor);
    copy.SetFloat(ShowShore, showShore ? 1.0f : 0.0f);
    copy.SetFloat(Angle, static_cast<float>(angle));
    copy.SetFloat(Middle, middle);
    copy.SetFloat(Strength, strength);
    return copy;
}

void IslandView::OnEnabled() {
    Component::OnEnabled();
    engine::ui::UiGraphic* graphic = Owner().Get<engine::ui::UiGraphic>();
    if (graphic == nullptr) return;
    // The base is the graphic's own material the first time, the copy afterwards.
    const engine::render::Material& base = material_.has_value() ? *material_ : graphic->DrawnMaterial();
    // The graphic receives a pointer to material_ itself, so material_ must stay in place while
    // the graphic draws with it.
    graphic->material = &GetModifiedMaterial(base);
    graphic->MarkMeshDirty();
}

}  // namespace tamrows::client::world_map
