/*
 * Recolours renderers by giving them property blocks filled with gradient samples. ApplyParameters
 * first has the groups register under their sprites or materials, which also prepares their
 * blocks, then walks the renderers below the manager and lets one matching group update each. The
 * blocks last for that pass only: Cleanup drops them at the end, and an Update without a block
 * changes nothing. The map holds groups by address, so the group vectors must not change during
 * the pass.
 */
#include "client/visuals/rendering/color_masks.h"

#include <algorithm>

#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/render_sorting.h"

namespace tamrows::client {

bool IsDefaultSpriteMaterial(const engine::render::Material* material) {
    if (material == nullptr) return false;
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    // Compared by address, so an equal copy of the material does not count. The engine's material
    // is consulted only while the content, or its default sprite material, is absent.
    if (content && content->DefaultSpriteMaterial) return material == content->DefaultSpriteMaterial.get();
    return material == &engine::render::Material::SpriteDefault();
}

std::array<engine::math::Vector4, ColorMaskGroup::MASK_COUNT * ColorMaskGroup::GRADIENT_SAMPLES>& ColorMaskGroup::colorBuf() {
    static std::array<engine::math::Vector4, MASK_COUNT * GRADIENT_SAMPLES> buffer{};
    return buffer;
}

void ColorMaskGroup::PrepareColors() {
    mpb = std::make_shared<engine::render::PropertyBlock>();
    auto& buffer = colorBuf();
    std::size_t next = 0;
    for (int layer = 0; layer < MASK_COUNT; ++layer) {
        if (gradientLayers.empty()) break;
        // Layers beyond the last gradient repeat it: with two gradients, layers 0, 1 and 2 use
        // gradients 0, 1 and 1.
        const std::size_t index = std::min(static_cast<std::size_t>(layer), gradientLayers.size() - 1);
        const engine::math::ColorGradient& gradient = gradientLayers[index];
        for (int sample = 0; sample < GRADIENT_SAMPLES; ++sample) {
            // Five samples at steps of 0.25 cover 0 to 1 with both ends included.
            const engine::math::Color c = gradient.Evaluate(static_cast<float>(sample) * 0.25f);
            buffer[next++] = {c.r, c.g, c.b, c.a};
        }
    }
    mpb->SetVectorArray(RenderSorting::Get().ShaderPropertyProperties2, std::vector<engine::math::Vector4>(buffer.begin(), buffer.end()));
}

void ColorMaskGroup::Update(engine::render::Display& renderer, int /*id*/) {
    if (mpb) renderer.SetPropertyBlock(*mpb);
}

void ColorMaskGroupMeshRenderers::Register(ColorMaskMap& map) {
    for (const engine::render::Material* material : materialFilters) {
        // The id is always 0, since the Update that mesh groups inherit ignores it.
        if (material != nullptr) map[material].emplace_back(this, 0);
    }
    PrepareColors();
}

void ColorMaskGroupSpriteRenderers::Register(ColorMaskMap& map) {
    for (std::size_t i = 0; i < spriteFilters.size(); ++i) {
        // The id is the filter's index, by which Update finds the sprite and its mask again. Null
        // filters are skipped without shifting the later indices.
        if (spriteFilters[i] != nullptr) map[spriteFilters[i].get()].emplace_back(this, static_cast<int>(i));
    }
    PrepareColors();
}

void ColorMaskGroupSpriteRenderers::Update(engine::render::Display& renderer, int id) {
    if (!mpb) return;
    const RenderSorting& names = RenderSorting::Get();
    const auto index = static_cast<std::size_t>(id);
    if (index < spriteFilters.size() && spriteFilters[index] != nullptr) {
        mpb->SetTexture(names.ShaderPropertyMainTex, spriteFilters[index]->texture);
    }
    if (index < spriteMasks.size() && spriteMasks[index] != nullptr && spriteMasks[index]->texture != nullptr) {
        mpb->SetTexture(names.ShaderPropertyMaskTex, spriteMasks[index]->texture);
    }
    // Only the first material is tested, but the whole list is replaced by the single colour-mask
    // material. Renderers with a material of their own keep it.
    if (!renderer.materials.empty() && IsDefaultSpriteMaterial(renderer.materials.front())) {
        const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
        if (content && content->ColorMaskSpriteMaterial) renderer.materials.assign(1, content->ColorMaskSpriteMaterial.get());
    }
    ColorMaskGroup::Update(renderer, id);
}

void ColorMaskManager::ApplyParameters() {
    ColorMaskMap map;
    for (ColorMaskGroupMeshRenderers& group : meshGroups) group.Register(map);
    for (ColorMaskGroupSpriteRenderers& group : spriteGroups) group.Register(map);
    for (engine::render::Display* renderer : Owner().FindAllInChildren<engine::render::Display>(true)) {
        const void* key = nullptr;
        // Sprite renderers are looked up by sprite and mesh renderers by their first material,
        // matching the addresses that the groups registered.
        if (auto* sprite = dynamic_cast<engine::render::SpriteDisplay*>(renderer)) {
            if (sprite->sprite != nullptr && map.contains(sprite->sprite)) key = sprite->sprite;
        } else if (dynamic_cast<engine::render::MeshDisplay*>(renderer) != nullptr && !renderer->materials.empty()) {
            if (map.contains(renderer->materials.front())) key = renderer->materials.front();
        }
        if (key == nullptr) continue;
        const auto& list = map.at(key);
        std::pair<ColorMaskGroup*, int> chosen = list.front();
        if (list.size() > 1) {
            const ColorMaskTag* mark = renderer->Owner().FindInParents<ColorMaskTag>(true);
            const std::string& tag = mark != nullptr ? mark->tag : std::string();
            const std::pair<ColorMaskGroup*, int>* untagged = nullptr;
            const std::pair<ColorMaskGroup*, int>* match = nullptr;
            for (const auto& entry : list) {
                // The first group with the renderer's tag ends the search. Without a ColorMaskTag
                // the tag is empty, so the first untagged group matches here. The untagged
                // fallback therefore serves only a tag that no group has: for groups tagged "a",
                // "" and "", a renderer marked "b" gets the third, an unmarked one the second.
                if (entry.first->tag == tag) {
                    match = &entry;
                    break;
                }
                if (entry.first->tag.empty()) untagged = &entry;
            }
            chosen = match != nullptr ? *match : untagged != nullptr ? *untagged : list.front();
        }
        chosen.first->Update(*renderer, chosen.second);
    }
    for (ColorMaskGroupMeshRenderers& group : meshGroups) group.Cleanup();
    for (ColorMaskGroupSpriteRenderers& group : spriteGroups) group.Cleanup();
}

}  // namespace tamrows::client
