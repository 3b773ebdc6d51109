#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_graphic.h"

namespace tamrows::client {

class UIBlueprintView;

// Clips world-object copies shown in the UI, and whole nested canvases, to the shape of a sprite:
// its sprite display (on the same object) writes a stencil with the global content's mask sprite
// and material, and what it masks draws with a copy of the global masked material reading that
// stencil. Set up once, on first use: the first canvas above it is its root canvas and its sorting
// order is one above that canvas's. The mask owns its masked material; what it masked gets its own
// materials back when the mask goes, so nothing draws with a freed material. Main thread.
class UIBlueprintMask : public engine::core::Component {
public:
    std::int32_t sortingOrder = 0;
    engine::core::ObjectRef<engine::ui::Canvas> rootCanvas;
    engine::core::ObjectRef<engine::render::SpriteDisplay> spriteRenderer;

    UIBlueprintMask() = default;
    // The authored settings; the copy makes its own masked material.
    UIBlueprintMask(const UIBlueprintMask& other)
        : engine::core::Component(other), sortingOrder(other.sortingOrder), rootCanvas(other.rootCanvas), spriteRenderer(other.spriteRenderer) {}

    // The shader property the stencil value is kept in ("_Stencil"), looked up once.
    static int StencilProperty();

    // Gives every active renderer of the view's group the masked material.
    void Mask(UIBlueprintView& view);
    // Gives every graphic under the canvas (inactive ones too) the masked material and sorts the
    // canvas two above the mask. Throws korv::InvalidOperationException "Can't mask this canvas"
    // when the canvas lies under another root canvas than the mask.
    void Mask(engine::ui::Canvas& canvas);
    // The material masked parts draw with; null until the mask is set up.
    const engine::render::Material* maskedMaterial() const { return maskedMaterial_.get(); }
    // Sets the mask up (see the class comment); nothing once it is.
    void Init();

    void OnDestroying() override;

private:
    // The sprite display's sorting order, sprite and stencil-writing material.
    void SetupRenderer();

    std::unique_ptr<engine::render::Material> maskedMaterial_;
    // What it masked, with the materials they drew with before.
    struct MaskedDisplay {
        engine::core::ObjectRef<engine::render::Display> display;
        std::vector<const engine::render::Material*> materials;
    };
    struct MaskedGraphic {
        engine::core::ObjectRef<engine::ui::UiGraphic> graphic;
        const engine::render::Material* material;
    };
    std::vector<MaskedDisplay> displays_;
    std::vector<MaskedGraphic> graphics_;

public:
    BOOST_DESCRIBE_CLASS(UIBlueprintMask, (), (sortingOrder, rootCanvas, spriteRenderer), (), ())
};

// Masks the canvas on its own object with `mask` when it starts. Main thread.
class UIBlueprintMaskedCanvas : public engine::core::Component {
public:
    engine::core::ObjectRef<UIBlueprintMask> mask;
    void OnStart() override;
    BOOST_DESCRIBE_CLASS(UIBlueprintMaskedCanvas, (), (mask), (), ())
};

}  // namespace tamrows::client
