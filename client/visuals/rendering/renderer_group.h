#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace tamrows::client {

// A highlight of a renderer group (tuning data): a tint, a blinking colour, an outline and a move
// to the "Selection" sorting layer.
struct RendererGroupEffectTemplate {
    static constexpr engine::math::Color DefaultBlinkColor{1, 1, 0.6f, 0.2f};

    engine::math::Color color{1, 1, 1, 1};
    engine::math::Color blinkColor = DefaultBlinkColor;
    // Blinks per second; 0: none.
    float blinkFrequency = 0;
    bool layerAbove = false;
    // 0: no outline.
    float outlineThickness = 0;
    // Its alpha is replaced when drawn.
    engine::math::Color outlineColor{1, 1, 1, 1};

    bool RequireReplacingMaterials() const { return blinkFrequency > 0; }
    bool RequireGlobalEffect() const { return outlineThickness > 0; }
};
BOOST_DESCRIBE_STRUCT(RendererGroupEffectTemplate, (), (color, blinkColor, blinkFrequency, layerAbove, outlineThickness, outlineColor))

// The one handle through which other code fades, tints, blinks or outlines a world object: a
// component at the root of its view standing for every renderer below it. Colours go through
// property blocks (the scratch block of VisualUtils), so renderers keep sharing materials; only
// blinking gives renderers material instances of their own (owned by the group). Outlines are
// queued by the pipeline, which calls OnBeforeRendering for registered groups. Main thread.
class RendererGroup : public engine::core::Component {
public:
    // One outline mesh of an effect renderer: the mesh, the texture the outline samples, and
    // whether the group made the mesh (and so owns it).
    struct OutlineMesh {
        const engine::render::Mesh* mesh = nullptr;
        const engine::render::Texture* texture = nullptr;
        std::shared_ptr<engine::render::Mesh> owned;
    };

    // An effect renderer with the kind of display it is (told once, by the group's own code).
    struct EffectRenderer {
        engine::render::Display* renderer;
        std::uint8_t kind;
    };

    // The template used wherever no effect is set: every default.
    static const RendererGroupEffectTemplate EmptyEffect;

    RendererGroup() = default;
    RendererGroup(const RendererGroup& other);
    ~RendererGroup() override;

    float alpha() const { return alpha_; }
    // Reapplies the colours; the same value again does nothing.
    void setAlpha(float value);
    // The current effect, or null. The template must outlive its use by the group.
    const RendererGroupEffectTemplate* currentEffect() const { return effect_; }
    // Applies `effect` (null: removes the current one); the same template again does nothing.
    void setCurrentEffect(const RendererGroupEffectTemplate* effect);

    // Recomputes the effect renderers after the view changed and reapplies the current effect.
    void FullEffectRefresh();
    // Switches every renderer below the object on or off, inactive ones included.
    void SetVisible(bool visible);
    std::vector<engine::render::Display*> GetRenderers(bool includeInactive) const;
    engine::render::Display* GetRenderer(bool includeInactive) const;
    // The object's world bounds (inactive parts included) with the top cut at `maxHeight` above the
    // object's position; the lowest float cuts at half the world camera's projection size,
    // positive infinity not at all.
    engine::math::Box GetBounds(float maxHeight = std::numeric_limits<float>::lowest()) const;
    // Queues this frame's outline draws; called by the pipeline for registered groups.
    void OnBeforeRendering();
    // The pipeline dropped the group from its outline set (a world scene load).
    void OnGlobalEffectDropped() { globalEffectRegistered = false; }

    bool replacementMaterialsInstalled = false;
    bool globalEffectRegistered = false;
    // The renderers the current effect applies to; empty while none is kept.
    const std::vector<engine::core::ObjectRef<engine::render::Display>>& activeEffectRenderers() const { return renderers_; }
    const std::vector<OutlineMesh>& activeOutlineMeshes() const { return outlines_; }
    bool hasEffectRenderers() const { return hasRenderers_; }

    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(RendererGroup, (), (), (), ())

private:
    using Renderers = std::vector<engine::core::ObjectRef<engine::render::Display>>;
    // Fills `out` with the effect renderers below the object (reusing its storage).
    void CollectEffectRenderers(std::vector<EffectRenderer>& out) const;
    Renderers ComputeEffectRenderers() const;
    void RebuildOutlineMeshes();
    void InstallReplacementShaders();
    void RemoveReplacementShaders();
    void UpdateMaterialParameters(const RendererGroupEffectTemplate* effect);
    // The kept renderers up to the first destroyed one, then their colours and sorting layers.
    void UpdateNonMaterialParameters(const Renderers& renderers) const;
    void UpdateNonMaterialParameters(std::span<const EffectRenderer> renderers) const;
    void RegisterGlobal(bool outline);
    // The group's own copy of `renderer`'s material 0, made on first need.
    engine::render::Material* OwnMaterial(engine::render::Display& renderer);

    float alpha_ = 1;
    const RendererGroupEffectTemplate* effect_ = nullptr;
    Renderers renderers_;
    bool hasRenderers_ = false;
    std::vector<OutlineMesh> outlines_;
    // Material instances the group gave its renderers, by renderer.
    struct OwnMaterialEntry {
        engine::core::ObjectRef<engine::render::Display> renderer;
        std::unique_ptr<engine::render::Material> material;
        // The shared material the copy was made from, given back when the group goes.
        const engine::render::Material* shared = nullptr;
    };
    std::vector<OwnMaterialEntry> ownMaterials_;
    // The effect renderers an alpha change without an effect last found, reused while no tree
    // changed (SceneObject::TreeVersion: objects, activity, components and their enabled flags)
    // and the same content is loaded; forgotten whenever the effect changes or FullEffectRefresh
    // runs (a material swapped under the group without either is seen at the next of those).
    std::vector<EffectRenderer> alphaRenderers_;
    std::uint64_t alphaTree_ = 0;
    const void* alphaContent_ = nullptr;
};

}  // namespace tamrows::client
