/*
 * Writes tint, outline and blink values into the property blocks of renderers. SpriteEffect works
 * on the one sprite of its own object, choosing between two content materials as it is enabled or
 * disabled. SpritesEffectsController keeps a list of renderers gathered by Init; its setters store
 * a value and then call Refresh, which writes both colours to the listed renderers that still
 * exist.
 */
#include "client/visuals/rendering/sprite_effects.h"

#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/visual_utils.h"

namespace tamrows::client {

void SpriteEffect::UpdateOutline(bool active) {
    auto* sprite = Owner().Get<engine::render::SpriteDisplay>();
    if (sprite == nullptr) return;
    if (const std::shared_ptr<GlobalContent> content = GlobalContent::Instance()) {
        const engine::render::Material* material = active ? content->EffectSpriteMaterial.get() : content->DefaultSpriteMaterial.get();
        // With no content loaded, or no such material, the sprite keeps the material it has, yet
        // the parameters below are still written.
        if (material != nullptr) sprite->materials.assign(1, material);
    }
    const RenderSorting& names = RenderSorting::Get();
    engine::render::PropertyBlock block;
    sprite->GetPropertyBlock(block);
    block.SetFloat(names.ShaderPropertyOutline, active ? outline : 0.0f);
    block.SetColor(names.ShaderPropertyOutlineColor, color);
    // Transparent black is written when blinking is off, so that a blink colour left in the block
    // by an earlier call does not stay.
    block.SetColor(names.ShaderPropertyBlinkColor, useBlink ? blink : engine::math::Color{0, 0, 0, 0});
    block.SetColor(names.ShaderPropertyColor, mainColor);
    sprite->SetPropertyBlock(block);
}

void SpritesEffectsController::setColor(engine::math::Color value) {
    _color = value;
    Refresh();
}

void SpritesEffectsController::setColorMod(engine::math::Color value) {
    _colorMod = value;
    Refresh();
}

// The list is a snapshot: renderers added below the object later are not tinted until Init runs
// again.
void SpritesEffectsController::Init() {
    renderers_.clear();
    initialised_ = true;
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    if (content == nullptr) return;
    for (engine::render::Display* renderer : Owner().FindAllInChildren<engine::render::Display>(true)) {
        const engine::render::Material* shared = renderer->materials.empty() ? nullptr : renderer->materials.front();
        const engine::render::Shader* shader = shared != nullptr ? shared->shader : nullptr;
        if (shader == nullptr) continue;
        // Only the first material's shader counts, compared by pointer.
        if (shader == content->spritesEffects.get() || shader == content->pseudo3d.get()) renderers_.emplace_back(renderer);
    }
}

void SpritesEffectsController::Refresh() {
    if (!initialised_) Init();
    const RenderSorting& names = RenderSorting::Get();
    for (const auto& held : renderers_) {
        engine::render::Display* renderer = held.Get();
        if (renderer == nullptr) continue;
        engine::render::PropertyBlock& block = VisualUtils::GetTemporaryBlock(*renderer);
        block.SetColor(names.ShaderPropertyColor, _color);
        block.SetColor(names.ShaderPropertyColorMod, _colorMod);
        renderer->SetPropertyBlock(block);
    }
}

}  // namespace tamrows::client
