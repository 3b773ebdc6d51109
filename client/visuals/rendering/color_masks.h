#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/scene_object.h"
#include "engine/math/color_gradient.h"
#include "engine/math/vector.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace tamrows::client {

class ColorMaskGroup;

// What ColorMaskManager::ApplyParameters builds: for a sprite or a shared material, the groups that
// apply to it with their ids, in registration order.
using ColorMaskMap = std::unordered_map<const void*, std::vector<std::pair<ColorMaskGroup*, int>>>;

// A recolouring of renderers through up to three gradient layers, sampled 5 times each into
// "_Properties2". Mesh groups pick renderers by shared material, sprite groups by sprite.
class ColorMaskGroup {
public:
    static constexpr int MASK_COUNT = 3;
    static constexpr int GRADIENT_SAMPLES = 5;

    ColorMaskGroup() = default;
    ColorMaskGroup(const ColorMaskGroup&) = default;
    ColorMaskGroup(ColorMaskGroup&&) = default;
    ColorMaskGroup& operator=(const ColorMaskGroup&) = default;
    ColorMaskGroup& operator=(ColorMaskGroup&&) = default;
    virtual ~ColorMaskGroup() = default;

    std::string name;
    // Matched against ColorMaskTag::tag; empty: untagged.
    std::string tag;
    std::vector<engine::math::ColorGradient> gradientLayers;
    // The block while colours are applied; null otherwise.
    std::shared_ptr<engine::render::PropertyBlock> mpb;

    // The samples shared by every group (places not written keep an earlier group's).
    static std::array<engine::math::Vector4, MASK_COUNT * GRADIENT_SAMPLES>& colorBuf();

    // Adds the group's keys to `map`, then prepares its block.
    virtual void Register(ColorMaskMap& map) = 0;
    // Gives `renderer` the group's block.
    virtual void Update(engine::render::Display& renderer, int id);
    void Cleanup() { mpb.reset(); }

    BOOST_DESCRIBE_CLASS(ColorMaskGroup, (), (name, tag, gradientLayers), (), ())

protected:
    void PrepareColors();
};

// A colour mask of mesh renderers, by shared material.
class ColorMaskGroupMeshRenderers final : public ColorMaskGroup {
public:
    // The shared materials whose renderers take the group's colours (scene files name the global
    // content's materials).
    std::vector<const engine::render::Material*> materialFilters;
    void Register(ColorMaskMap& map) override;

    BOOST_DESCRIBE_CLASS(ColorMaskGroupMeshRenderers, (ColorMaskGroup), (materialFilters), (), ())
};

// A colour mask of sprite renderers, by sprite; `spriteMasks` holds the mask of each filter.
class ColorMaskGroupSpriteRenderers final : public ColorMaskGroup {
public:
    // The sprites the group recolours and the mask of each, by index (null: no mask); the group
    // keeps them alive.
    std::vector<std::shared_ptr<engine::render::Sprite>> spriteFilters;
    std::vector<std::shared_ptr<engine::render::Sprite>> spriteMasks;
    void Register(ColorMaskMap& map) override;
    // Sets "_MainTex" and "_MaskTex" of filter `id`, moves a sprite on the default sprite
    // material to the colour-mask material, then gives it the block.
    void Update(engine::render::Display& renderer, int id) override;

    BOOST_DESCRIBE_CLASS(ColorMaskGroupSpriteRenderers, (ColorMaskGroup), (spriteFilters, spriteMasks), (), ())
};

// Marks the renderers below it for the colour-mask groups of that tag.
class ColorMaskTag final : public engine::core::Component {
public:
    std::string tag;
    BOOST_DESCRIBE_CLASS(ColorMaskTag, (), (tag), (), ())
};

// Recolours every renderer below it, once, when created: each renderer whose sprite or shared
// material a group lists gets that group's block; with several groups the nearest ColorMaskTag
// above it chooses (a matching tag, else the last untagged group, else the first). Main thread.
class ColorMaskManager final : public engine::core::Component {
public:
    std::vector<ColorMaskGroupMeshRenderers> meshGroups;
    std::vector<ColorMaskGroupSpriteRenderers> spriteGroups;

    void ApplyParameters();
    void OnCreated() override { ApplyParameters(); }

    BOOST_DESCRIBE_CLASS(ColorMaskManager, (), (meshGroups, spriteGroups), (), ())
};

// Whether `material` is the default material of sprites: the content's, else the engine's.
bool IsDefaultSpriteMaterial(const engine::render::Material* material);

}  // namespace tamrows::client
