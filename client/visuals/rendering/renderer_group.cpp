/*
 * Applies one effect template and one alpha to the renderers below an object. Setting an effect
 * collects the renderers whose shaders accept effects, builds outline meshes or swaps shaders on
 * material copies the group owns, and then writes colours through those copies and through
 * property blocks. While an effect is set, the collected list and the outline list run in parallel
 * by index, and OnBeforeRendering draws from both. Without an effect, alpha changes use a separate
 * cached list that is collected again when the content or the scene tree changes.
 */
#include "client/visuals/rendering/renderer_group.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

#include "client/scene/scene_node_utils.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/color_masks.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/tamrows_render_pipeline.h"
#include "client/visuals/rendering/visual_utils.h"
#include "client/visuals/rendering/world_view.h"
#include "engine/anim/animation_player.h"
#include "engine/math/comparison.h"
#include "engine/particles/particle_display.h"
#include "engine/render/pipeline.h"

namespace tamrows::client {

using engine::render::Display;
using engine::render::Material;

// Stands in when no effect is set, so the parameter update can read a template without null
// checks.
const RendererGroupEffectTemplate RendererGroup::EmptyEffect{};

namespace {

constexpr float kTwoPi = 6.2831855f;

// What a component is for the group. The exact engine types are told by their type alone, since
// dynamic casts of every renderer dominated an alpha change of a whole scene.
enum class Kind { None, Sprite, Mesh, Skinned, Particle, Other };

Kind KindOf(const engine::core::Component& component) {
    // The same name pointer is the same type; anything else goes through the casts below.
    const char* type = typeid(component).name();
    if (type == typeid(engine::render::SpriteDisplay).name()) return Kind::Sprite;
    if (type == typeid(engine::render::MeshDisplay).name()) return Kind::Mesh;
    if (type == typeid(engine::render::SkinnedMeshDisplay).name()) return Kind::Skinned;
    if (type == typeid(engine::particles::ParticleDisplay).name()) return Kind::Particle;
    // Derived types and names held at a different address end up here. The first successful cast
    // decides, so a type that passes several of them gets the kind of the earliest.
    if (dynamic_cast<const Display*>(&component) == nullptr) return Kind::None;
    if (dynamic_cast<const engine::particles::ParticleDisplay*>(&component) != nullptr) return Kind::Particle;
    if (dynamic_cast<const engine::render::SpriteDisplay*>(&component) != nullptr) return Kind::Sprite;
    if (dynamic_cast<const engine::render::SkinnedMeshDisplay*>(&component) != nullptr) return Kind::Skinned;
    if (dynamic_cast<const engine::render::MeshDisplay*>(&component) != nullptr) return Kind::Mesh;
    return Kind::Other;
}

bool IsParticle(const Display& renderer) { return KindOf(renderer) == Kind::Particle; }

// The engine's colour equality: a squared difference below 1e-10.
bool SameColor(engine::math::Color a, engine::math::Color b) {
    // Alpha counts like the other channels. One step of an 8-bit channel, 1/255, squares to about
    // 1.5e-5, far above the limit, so visible differences still count as different.
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < engine::math::kSameVectorSquaredDistance;
}

// The first material alone decides about effects; a renderer without materials gives null.
const Material* SharedMaterial(const Display& renderer) {
    return renderer.materials.empty() ? nullptr : renderer.materials.front();
}

const engine::render::Shader* ShaderOf(const Material* material) { return material != nullptr ? material->shader : nullptr; }

// The stack of the effect-renderer walk (which calls nothing while it walks).
std::vector<const engine::core::SceneObject*>& WalkStack() {
    // Static so that its capacity survives between walks; each walk must reset the contents
    // itself.
    static std::vector<const engine::core::SceneObject*> stack;
    return stack;
}

// A list of renderers reused from call to call; a call nested in another (a hook run by a change
// the outer one makes) gets a list of its own instead.
class ScratchRenderers {
public:
    // `slot` must be 0 or 1, the size of the shared array. When the slot is taken, shared_ becomes
    // null and list() hands out own_ instead.
    explicit ScratchRenderers(int slot) : shared_(Shared(slot)) {
        if (shared_->busy) {
            shared_ = nullptr;
        } else {
            shared_->busy = true;
            // Cleared on entry, not on release, which keeps the allocated capacity for the next
            // user.
            shared_->list.clear();
        }
    }
    ~ScratchRenderers() {
        // A nested instance has no shared slot and must leave the flag alone, since the outer one
        // is still using the list.
        if (shared_ != nullptr) shared_->busy = false;
    }
    // A copy would release the same slot a second time while another user may hold it.
    ScratchRenderers(const ScratchRenderers&) = delete;
    ScratchRenderers& operator=(const ScratchRenderers&) = delete;
    std::vector<RendererGroup::EffectRenderer>& list() { return shared_ != nullptr ? shared_->list : own_; }

private:
    struct Slot {
        std::vector<RendererGroup::EffectRenderer> list;
        bool busy = false;
    };
    static Slot* Shared(int slot) {
        static Slot slots[2];
        return &slots[slot];
    }
    Slot* shared_;
    std::vector<RendererGroup::EffectRenderer> own_;
};

}  // namespace

// Just the alpha is carried over. Effect, renderer lists, material copies and the pipeline
// registration belong to the source group and must not be shared.
RendererGroup::RendererGroup(const RendererGroup& other) : Component(other), alpha_(other.alpha_) {}

RendererGroup::~RendererGroup() = default;

void RendererGroup::OnDestroying() {
    // Renderers that outlive the group must not keep the material copies it owns.
    for (OwnMaterialEntry& entry : ownMaterials_) {
        Display* renderer = entry.renderer.Get();
        // Restores the shared material only where the group's copy is still in front, so a
        // material put there by someone else stays.
        if (renderer == nullptr || renderer->materials.empty() || renderer->materials.front() != entry.material.get()) continue;
        renderer->materials.front() = entry.shared;
    }
    // The pipeline asset was given a reference to this group, so the group has to be taken out
    // before it goes away.
    if (globalEffectRegistered) {
        if (TamrowsRenderPipelineAsset* asset = TamrowsRenderPipelineAsset::Instance()) asset->RemoveGlobalEffect(*this);
        globalEffectRegistered = false;
    }
}

std::vector<Display*> RendererGroup::GetRenderers(bool includeInactive) const {
    return Owner().FindAllInChildren<Display>(includeInactive);
}

Display* RendererGroup::GetRenderer(bool includeInactive) const { return Owner().FindInChildren<Display>(includeInactive); }

void RendererGroup::SetVisible(bool visible) {
    // Renderers on inactive objects are included, so they are in the right state once activated.
    // The call overwrites individual states: a renderer that was switched off by itself is enabled
    // again by `true`.
    for (Display* renderer : GetRenderers(true)) renderer->SetEnabled(visible);
}

engine::math::Box RendererGroup::GetBounds(float maxHeight) const {
    // The lowest float stands for "no height given" and becomes half the view's projection size,
    // for example 5 for a size of 10.
    if (maxHeight == std::numeric_limits<float>::lowest()) maxHeight = WorldView::Current().projectionSize() / 2;
    return SceneNodeUtils::CalculateBounds(Owner(), maxHeight, true);
}

// Lists the enabled renderers, other than particles, on active objects whose first material has an
// accepted shader, parents before children. Until the global content is loaded the result is
// empty.
void RendererGroup::CollectEffectRenderers(std::vector<EffectRenderer>& out) const {
    out.clear();
    const GlobalContent* content = GlobalContent::Loaded();
    if (content == nullptr) return;
    // A walk of the active tree without the engine's per-call stack: alpha changes run for every
    // group of a scene in one frame.
    std::vector<const engine::core::SceneObject*>& stack = WalkStack();
    // Resets whatever an earlier walk left and starts at the owner.
    stack.assign(1, &Owner());
    while (!stack.empty()) {
        const engine::core::SceneObject* object = stack.back();
        stack.pop_back();
        // Skipping here also skips the whole subtree, because the children are pushed further
        // down.
        if (!object->ActiveInHierarchy()) continue;
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            engine::core::Component* component = object->ComponentAt(i);
            const Kind kind = KindOf(*component);
            if (kind == Kind::None || kind == Kind::Particle || !component->enabled()) continue;
            // The cast needs no check: any kind but None means that KindOf found a Display.
            auto* renderer = static_cast<Display*>(component);
            if (content->AcceptsEffects(ShaderOf(SharedMaterial(*renderer)))) {
                out.push_back({renderer, static_cast<std::uint8_t>(kind)});
            }
        }
        // Pushed in reverse because the stack hands out the last entry first: children A, B, C go
        // in as C, B, A and are visited as A, B, C.
        const auto& children = object->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
}

// Returns references that can be tested later instead of plain pointers, because the list is kept
// for as long as an effect lasts and renderers may go away meanwhile.
RendererGroup::Renderers RendererGroup::ComputeEffectRenderers() const {
    std::vector<EffectRenderer> found;
    CollectEffectRenderers(found);
    Renderers result;
    result.reserve(found.size());
    for (const EffectRenderer& entry : found) result.emplace_back(entry.renderer);
    return result;
}

// Switches to another template, or back to none with null. The same pointer returns at once, so a
// template whose contents were edited needs FullEffectRefresh to show.
void RendererGroup::setCurrentEffect(const RendererGroupEffectTemplate* effect) {
    if (effect == effect_) return;
    // Invalidates the list cached by setAlpha, so the first alpha change after the effect ends
    // walks the tree again.
    alphaContent_ = nullptr;
    if (effect != nullptr) {
        effect_ = effect;
        // The list is collected when going from no effect to one and reused when one effect
        // replaces another. Renderers added in between join with FullEffectRefresh.
        if (!hasRenderers_) {
            renderers_ = ComputeEffectRenderers();
            hasRenderers_ = true;
        }
        // Needs renderers_ filled, since the outline entries take their indices from it.
        if (effect->RequireGlobalEffect()) RebuildOutlineMeshes();
        if (effect->RequireReplacingMaterials() && !replacementMaterialsInstalled) InstallReplacementShaders();
        if (!effect->RequireReplacingMaterials() && replacementMaterialsInstalled) RemoveReplacementShaders();
        // Has to follow the installation: it writes only to renderers that already carry a copy
        // owned by the group.
        if (replacementMaterialsInstalled) UpdateMaterialParameters(effect);
        UpdateNonMaterialParameters(renderers_);
        RegisterGlobal(effect->RequireGlobalEffect());
        return;
    }
    // Cleared before the updates below, because UpdateNonMaterialParameters reads effect_ and
    // would otherwise write the old tint again.
    effect_ = nullptr;
    if (replacementMaterialsInstalled) {
        RemoveReplacementShaders();
        // Copies that stay on their renderers after the removal get white with the group's alpha
        // and lose the blink keyword; sprites back on the shared default material are skipped.
        UpdateMaterialParameters(nullptr);
    }
    RegisterGlobal(false);
    // Must run before the list is cleared, as this pass takes the effect's tint and sorting layer
    // off the renderers.
    UpdateNonMaterialParameters(renderers_);
    renderers_.clear();
    hasRenderers_ = false;
    outlines_.clear();
}

// Acts on a change of state only, so repeated calls with the same value do not register the group
// twice.
void RendererGroup::RegisterGlobal(bool outline) {
    TamrowsRenderPipelineAsset* asset = TamrowsRenderPipelineAsset::Instance();
    if (outline && !globalEffectRegistered && asset != nullptr) asset->RegisterGlobalEffect(*this);
    if (!outline && globalEffectRegistered && asset != nullptr) asset->RemoveGlobalEffect(*this);
    globalEffectRegistered = outline;
}

void RendererGroup::setAlpha(float value) {
    if (value == alpha_) return;
    alpha_ = value;
    // The group's material copies hold the alpha in their own colour, so they are written in
    // addition to the property blocks.
    if (replacementMaterialsInstalled) UpdateMaterialParameters(effect_);
    if (effect_ != nullptr) {
        UpdateNonMaterialParameters(renderers_);
    } else {
        // Fades run on every group of a scene frame after frame: the walk is repeated only when a
        // tree changed since the last one.
        const GlobalContent* content = GlobalContent::Loaded();
        // The cached list is good for one content and one tree version. With no content loaded the
        // test is true each time, so the list is emptied and nothing is written.
        if (alphaContent_ != content || alphaTree_ != engine::core::SceneObject::TreeVersion() || content == nullptr) {
            CollectEffectRenderers(alphaRenderers_);
            alphaContent_ = content;
            alphaTree_ = engine::core::SceneObject::TreeVersion();
        }
        UpdateNonMaterialParameters(std::span<const EffectRenderer>(alphaRenderers_));
    }
}

// Collects the renderers again after the tree, the materials or the template's values have
// changed. Without an effect the fresh list is used once and not kept.
void RendererGroup::FullEffectRefresh() {
    alphaContent_ = nullptr;
    Renderers fresh = ComputeEffectRenderers();
    if (effect_ == nullptr) {
        UpdateNonMaterialParameters(fresh);
        return;
    }
    renderers_ = std::move(fresh);
    hasRenderers_ = true;
    // The list was replaced, so the old outline entries no longer match its indices.
    if (effect_->RequireGlobalEffect()) RebuildOutlineMeshes();
    if (replacementMaterialsInstalled) {
        // Gives newly found renderers their copies; the parameters are written afterwards so that
        // those copies receive them too.
        InstallReplacementShaders();
        UpdateMaterialParameters(effect_);
    }
    UpdateNonMaterialParameters(renderers_);
}

void RendererGroup::RebuildOutlineMeshes() {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    const engine::render::Shader* spriteShader = content ? ShaderOf(content->DefaultSpriteMaterial.get()) : nullptr;
    const engine::render::Shader* effectsShader = content ? content->spritesEffects.get() : nullptr;
    const int mainTex = RenderSorting::Get().ShaderPropertyMainTex;
    // One slot per renderer, including those that get no outline: their mesh stays null and
    // OnBeforeRendering passes over them. Leaving slots out would pair outlines with the wrong
    // renderers.
    std::vector<OutlineMesh> rebuilt(renderers_.size());
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        Display* renderer = renderers_[i].Get();
        if (renderer == nullptr) continue;
        OutlineMesh& entry = rebuilt[i];
        const Material* shared = SharedMaterial(*renderer);
        if (auto* sprite = dynamic_cast<engine::render::SpriteDisplay*>(renderer)) {
            const engine::render::Shader* shader = ShaderOf(shared);
            // Both shaders qualify because the sprite may already carry the replacement when one
            // effect follows another or a refresh runs.
            if (sprite->sprite != nullptr && shader != nullptr && (shader == spriteShader || shader == effectsShader)) {
                entry.owned = VisualUtils::GetMesh(*sprite->sprite, true);
                entry.mesh = entry.owned.get();
                entry.texture = sprite->sprite->texture;
            }
        } else if (auto* skinned = dynamic_cast<engine::render::SkinnedMeshDisplay*>(renderer)) {
            if (skinned->sharedMesh != nullptr) {
                // The pose is frozen into a copy, since the shared mesh serves other renderers as
                // well. UpdateNonMaterialParameters disables the animation player for such
                // effects, which keeps the drawn mesh in step with this snapshot. Without a
                // deformed pose the copy keeps the shared mesh's own positions.
                auto baked = std::make_shared<engine::render::Mesh>(skinned->sharedMesh->Copy());
                if (const engine::render::DeformedVertices* pose = skinned->Deformed()) baked->SetPositions(pose->positions);
                baked->Upload(true);
                entry.owned = std::move(baked);
                entry.mesh = entry.owned.get();
                entry.texture = shared != nullptr ? shared->GetTexture(mainTex) : nullptr;
            }
        } else if (auto* mesh = dynamic_cast<engine::render::MeshDisplay*>(renderer)) {
            if (mesh->mesh != nullptr) {
                // Borrowed from the display: `owned` stays empty, so the entry does not keep this
                // mesh alive.
                entry.mesh = mesh->mesh;
                entry.texture = shared != nullptr ? shared->GetTexture(mainTex) : nullptr;
            }
        }
    }
    // The replaced array's owned meshes go with it.
    outlines_ = std::move(rebuilt);
}

// Gives the renderer a material that can be changed without touching others that share the
// original. The copy is made once per renderer and put back on later calls; the result is null
// when there is no material to copy. The renderer ends up with this single material.
Material* RendererGroup::OwnMaterial(Display& renderer) {
    for (OwnMaterialEntry& entry : ownMaterials_) {
        if (entry.renderer.Get() == &renderer) {
            renderer.materials.assign(1, entry.material.get());
            return entry.material.get();
        }
    }
    // Drops copies whose renderer is gone before adding another, so the list does not keep growing
    // as renderers come and go.
    std::erase_if(ownMaterials_, [](const OwnMaterialEntry& entry) { return !entry.renderer; });
    const Material* shared = SharedMaterial(renderer);
    if (shared == nullptr) return nullptr;
    auto copy = std::make_unique<Material>(*shared);
    Material* own = copy.get();
    // The entry owns the copy and remembers the original for OnDestroying. `own` stays valid when
    // the vector grows, because the material itself lives on the heap.
    ownMaterials_.push_back({engine::core::ObjectRef<Display>(&renderer), std::move(copy), shared});
    renderer.materials.assign(1, own);
    return own;
}

void RendererGroup::InstallReplacementShaders() {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    // The flag is left as it was, so a later effect that needs replacement tries again.
    if (content == nullptr) return;
    for (const auto& held : renderers_) {
        Display* renderer = held.Get();
        if (renderer == nullptr || IsParticle(*renderer)) continue;
        const Material* shared = SharedMaterial(*renderer);
        // Sprites are matched by the default sprite material, other renderers by the pseudo3d
        // shader. Anything else keeps its material, and so does a match whose effects shader is
        // not available.
        if (dynamic_cast<engine::render::SpriteDisplay*>(renderer) != nullptr) {
            if (IsDefaultSpriteMaterial(shared) && content->spritesEffects) {
                if (Material* own = OwnMaterial(*renderer)) own->shader = content->spritesEffects.get();
            }
        } else if (shared != nullptr && content->pseudo3d && shared->shader == content->pseudo3d.get() &&
                   content->pseudo3dEffects) {
            if (Material* own = OwnMaterial(*renderer)) own->shader = content->pseudo3dEffects.get();
        }
    }
    // Says that the pass has run, not that some renderer was changed.
    replacementMaterialsInstalled = true;
}

void RendererGroup::RemoveReplacementShaders() {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    const int color = RenderSorting::Get().ShaderPropertyColor;
    for (const auto& held : renderers_) {
        Display* renderer = held.Get();
        if (renderer == nullptr || IsParticle(*renderer) || content == nullptr) continue;
        const Material* shared = SharedMaterial(*renderer);
        if (shared == nullptr) continue;
        if (dynamic_cast<engine::render::SpriteDisplay*>(renderer) != nullptr) {
            if (content->spritesEffects && shared->shader == content->spritesEffects.get() && content->DefaultSpriteMaterial) {
                // Sprites return to the shared default material itself. Their copy stays in
                // ownMaterials_ and is used again by the next effect that replaces shaders.
                renderer->materials.assign(1, content->DefaultSpriteMaterial.get());
            }
        } else if (content->pseudo3dEffects && shared->shader == content->pseudo3dEffects.get()) {
            // Other renderers keep their copy and only get the plain shader back; the white colour
            // removes the effect's tint from it.
            if (Material* own = OwnMaterial(*renderer)) {
                own->shader = content->pseudo3d.get();
                own->SetColor(color, {1, 1, 1, 1});
            }
        }
    }
    replacementMaterialsInstalled = false;
}

void RendererGroup::UpdateMaterialParameters(const RendererGroupEffectTemplate* effect) {
    const RenderSorting& names = RenderSorting::Get();
    for (const auto& held : renderers_) {
        Display* renderer = held.Get();
        if (renderer == nullptr || IsParticle(*renderer)) continue;
        // Only the group's own instances are written: a shared material stays shared.
        Material* material = nullptr;
        for (OwnMaterialEntry& entry : ownMaterials_) {
            // Both conditions matter: a renderer may have an entry here and yet be showing a
            // different material at the moment.
            if (entry.renderer.Get() == renderer && SharedMaterial(*renderer) == entry.material.get()) {
                material = entry.material.get();
            }
        }
        if (material == nullptr) continue;
        const engine::math::Color c = effect != nullptr ? effect->color : engine::math::Color{1, 1, 1, 1};
        // The two alphas multiply: an effect alpha of 0.5 in a group at 0.5 is written as 0.25.
        material->SetColor(names.ShaderPropertyColor, {c.r, c.g, c.b, c.a * alpha_});
        if (effect != nullptr && effect->RequireReplacingMaterials()) {
            material->EnableKeyword(RenderSorting::BlinkKeyword);
            material->SetColor(names.ShaderPropertyBlinkColor, effect->blinkColor);
            // Scaled by two pi, so a template frequency of 2 is written as about 12.57.
            material->SetFloat(names.ShaderPropertyBlinkFrequency, effect->blinkFrequency * kTwoPi);
        } else {
            material->DisableKeyword(RenderSorting::BlinkKeyword);
        }
    }
}

// Resolves the held references and their kinds into a plain list, so that the kept list and the
// cached alpha list share one update routine.
void RendererGroup::UpdateNonMaterialParameters(const Renderers& renderers) const {
    ScratchRenderers live(1);
    for (const auto& held : renderers) {
        Display* renderer = held.Get();
        if (renderer == nullptr) break;
        live.list().push_back({renderer, static_cast<std::uint8_t>(KindOf(*renderer))});
    }
    UpdateNonMaterialParameters(std::span<const EffectRenderer>(live.list()));
}

// Writes the sorting layer, tint and alpha that need no material copy. It reads effect_ and alpha_
// as they are now, so callers must set both first.
void RendererGroup::UpdateNonMaterialParameters(std::span<const EffectRenderer> renderers) const {
    if (renderers.empty()) return;
    const RendererGroupEffectTemplate& e = effect_ != nullptr ? *effect_ : EmptyEffect;
    const RenderSorting& names = RenderSorting::Get();
    const int target = e.layerAbove ? names.SortingSelection : names.SortingDefault;
    const bool white = SameColor(e.color, {1, 1, 1, 1});
    for (const EffectRenderer& entry : renderers) {
        Display* renderer = entry.renderer;
        // Moves renderers between the default and selection layers only; one on any other layer,
        // such as the background, keeps its place.
        if (renderer->sortingLayer == names.SortingSelection || renderer->sortingLayer == names.SortingDefault) {
            renderer->sortingLayer = target;
        }
        const auto kind = static_cast<Kind>(entry.kind);
        if (kind == Kind::Sprite) {
            auto* sprite = static_cast<engine::render::SpriteDisplay*>(renderer);
            engine::render::PropertyBlock& block = VisualUtils::GetTemporaryBlock(*sprite);
            const engine::math::Color c = sprite->color;
            // The group's alpha is capped at 1, so a larger value cannot make a sprite more opaque
            // than its own colour. A sprite alpha of 0.8 in a group at 0.5 gives 0.4, and an
            // effect alpha of 0.5 brings that to 0.2.
            const float a = c.a * std::min(alpha_, 1.0f);
            block.SetColor(names.ShaderPropertyColor,
                           white ? engine::math::Color{c.r, c.g, c.b, a}
                                 : engine::math::Color{c.r * e.color.r, c.g * e.color.g, c.b * e.color.b, a * e.color.a});
            sprite->SetPropertyBlock(block);
            continue;
        }
        if (kind == Kind::Particle) continue;
        if (kind == Kind::Skinned) {
            if (auto* animator = renderer->Owner().FindInParents<engine::anim::AnimationPlayer>(true)) {
                // Holds the pose while an outline is shown, because the outline uses a mesh baked
                // once. The state is written on each pass, alpha changes included, so a player
                // disabled elsewhere is enabled again when the effect needs no outline.
                animator->SetEnabled(!e.RequireGlobalEffect());
            }
        }
        // Nothing to tint or fade, so an empty block removes the override of an earlier pass and
        // the material's own colour applies.
        if (alpha_ >= 1 && white) {
            renderer->SetPropertyBlock(engine::render::PropertyBlock());
        } else {
            engine::render::PropertyBlock& block = VisualUtils::GetTemporaryBlock();
            block.SetColor(names.ShaderPropertyColor, {e.color.r, e.color.g, e.color.b, alpha_ * e.color.a});
            renderer->SetPropertyBlock(block);
        }
    }
}

// Draws the outlines prepared by RebuildOutlineMeshes. Without an effect, entries or the outline
// material it does nothing.
void RendererGroup::OnBeforeRendering() {
    if (outlines_.empty() || effect_ == nullptr) return;
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    const Material* outline = content ? content->outlineMaterial.get() : nullptr;
    if (outline == nullptr) return;
    const RenderSorting& names = RenderSorting::Get();
    engine::math::Color color = effect_->outlineColor;
    // The alpha channel carries the outline's width, not its opacity, and replaces the template's
    // alpha. It grows with the view: a projection size of 10 and a thickness of 1 give 12 * 0.004
    // = 0.048.
    color.a = (WorldView::Current().projectionSize() + 2) * 0.004f * effect_->outlineThickness;
    for (std::size_t i = 0; i < outlines_.size() && i < renderers_.size(); ++i) {
        const OutlineMesh& entry = outlines_[i];
        Display* renderer = renderers_[i].Get();
        // Entries without a mesh or texture are the slots kept for renderers that have no outline.
        // Visibility is asked at each draw, so a hidden renderer loses its outline without a
        // rebuild.
        if (entry.mesh == nullptr || entry.texture == nullptr || renderer == nullptr || !renderer->IsVisible()) continue;
        engine::render::PropertyBlock& block = VisualUtils::GetTemporaryBlock();
        block.SetColor(names.ShaderPropertyOutlineColor, color);
        const engine::math::Matrix4x4 toWorld = renderer->Owner().LocalToWorld();
        std::vector<engine::math::Vector4> rows(4);
        // The matrix goes to the shader as four row vectors, each with its translation part in the
        // last component.
        for (int r = 0; r < 4; ++r) rows[static_cast<std::size_t>(r)] = {toWorld(r, 0), toWorld(r, 1), toWorld(r, 2), toWorld(r, 3)};
        block.SetVectorArray(names.ShaderPropertyObjectToWorld, std::move(rows));
        block.SetTexture(names.ShaderPropertyMainTex, entry.texture);
        // Culled by the outline mesh through the renderer's pose, which holds the renderer; the
        // outline shader places the 6 instances itself from "_ObjectToWorld".
        std::array<engine::math::Matrix4x4, 6> matrices;
        matrices.fill(toWorld);
        engine::render::Draw::MeshInstanced(*entry.mesh, 0, *outline, matrices, &block, renderer->Owner().Layer());
    }
}

}  // namespace tamrows::client
