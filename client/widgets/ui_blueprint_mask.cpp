/*
 * Clips displays and UI graphics to a sprite's shape through a stencil value shared by two
 * materials. Both Mask overloads first run Init, which prepares the sprite display and builds the
 * one masked material; they then record each target's present material and swap in the masked one.
 * Destruction walks those records to put the old materials back before the masked material is
 * freed.
 */
#include "client/widgets/ui_blueprint_mask.h"

#include <vector>

#include "client/widgets/ui_blueprint_view.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/renderer_group.h"
#include "engine/render/shader.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

int UIBlueprintMask::StencilProperty() {
    static const int id = engine::render::PropertyId("_Stencil");
    return id;
}

void UIBlueprintMask::SetupRenderer() {
    engine::render::SpriteDisplay* renderer = spriteRenderer.Get();
    if (renderer == nullptr) return;
    // Set before the content is looked up, so the order holds even when there is no global
    // content.
    renderer->sortingOrder = sortingOrder;
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    if (content == nullptr) return;
    renderer->sprite = content->SpriteMaskSprite.get();
    if (content->SpriteMaskMaterial != nullptr) renderer->materials = {content->SpriteMaskMaterial.get()};
}

void UIBlueprintMask::Init() {
    // The masked material doubles as the "already set up" flag, which is why a later step always
    // creates one.
    if (maskedMaterial_ != nullptr) return;
    if (spriteRenderer.Get() == nullptr) spriteRenderer = Owner().Get<engine::render::SpriteDisplay>();
    engine::ui::Canvas* root = Owner().FindInParents<engine::ui::Canvas>(true);
    rootCanvas = root;
    // With a root canvas at order 5 the mask gets 6, and a canvas masked later gets 8; without a
    // canvas the mask gets 1.
    sortingOrder = (root != nullptr ? root->sortingOrder : 0) + 1;
    SetupRenderer();
    float stencil = 0;
    // Read after SetupRenderer, since that may replace the material that holds the stencil value.
    if (const engine::render::SpriteDisplay* renderer = spriteRenderer.Get()) stencil = renderer->MaterialOf(0).GetFloat(StencilProperty());
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    const engine::render::Material* masked = content != nullptr ? content->SpriteMaskedMaterial.get() : nullptr;
    // Without a global masked material a default one is made, so the pointer is never null after
    // this and the setup does not run again.
    maskedMaterial_ = masked != nullptr ? std::make_unique<engine::render::Material>(*masked) : std::make_unique<engine::render::Material>();
    maskedMaterial_->SetFloat(StencilProperty(), stencil);
}

void UIBlueprintMask::Mask(UIBlueprintView& view) {
    Init();
    RendererGroup* group = view.group.Get();
    if (group == nullptr) return;
    std::erase_if(displays_, [](const MaskedDisplay& entry) { return entry.display.Get() == nullptr; });
    for (engine::render::Display* display : group->GetRenderers(false)) {
        // The old materials are saved before the swap. A display masked twice has two records; the
        // first restores the original and the second is then skipped, as the display no longer
        // draws with the masked material.
        displays_.push_back({display, display->materials});
        display->materials = {maskedMaterial_.get()};
    }
}

void UIBlueprintMask::Mask(engine::ui::Canvas& canvas) {
    Init();
    // Checked before anything on the canvas is changed, so a refused canvas keeps its order and
    // materials.
    if (canvas.RootCanvas() != rootCanvas.Get()) throw korv::InvalidOperationException("Can't mask this canvas");
    canvas.sortingOrder = sortingOrder + 2;
    std::erase_if(graphics_, [](const MaskedGraphic& entry) { return entry.graphic.Get() == nullptr; });
    for (engine::ui::UiGraphic* graphic : canvas.Owner().FindAllInChildren<engine::ui::UiGraphic>(true)) {
        graphics_.push_back({graphic, graphic->material});
        graphic->material = maskedMaterial_.get();
        graphic->MarkMeshDirty();
    }
}

void UIBlueprintMask::OnDestroying() {
    const engine::render::Material* own = maskedMaterial_.get();
    for (MaskedDisplay& entry : displays_) {
        engine::render::Display* display = entry.display.Get();
        // A display given other materials since it was masked keeps them.
        if (display != nullptr && display->materials.size() == 1 && display->materials.front() == own) display->materials = entry.materials;
    }
    for (MaskedGraphic& entry : graphics_) {
        engine::ui::UiGraphic* graphic = entry.graphic.Get();
        if (graphic != nullptr && graphic->material == own) graphic->material = entry.material;
    }
    displays_.clear();
    graphics_.clear();
    maskedMaterial_.reset();
}

void UIBlueprintMaskedCanvas::OnStart() {
    UIBlueprintMask* clip = mask.Get();
    engine::ui::Canvas* canvas = Owner().Get<engine::ui::Canvas>();
    if (clip != nullptr && canvas != nullptr) clip->Mask(*canvas);
}

}  // namespace tamrows::client
