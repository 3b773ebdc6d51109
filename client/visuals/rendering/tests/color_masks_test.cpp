/*
 * Checks what colour masks, sprite effects and material parameters leave on a renderer: the values
 * in its property block and the material it ends up with. The tests build a fresh VisualsStage,
 * add displays and components to it, and read the result back through BlockOf. Properties are
 * looked up by their shader names, so renaming one in the code under test makes these checks fail.
 */
#include "client/visuals/rendering/color_masks.h"

#include <gtest/gtest.h>

#include "client/visuals/rendering/material_parameters.h"
#include "client/visuals/rendering/sprite_effects.h"
#include "client/visuals/rendering/tests/support/visuals_stage.h"

namespace tamrows::client {
namespace {

using engine::math::Color;
using testing::VisualsStage;

// Colour and alpha have separate keys, both at 0 and 1. Passing the same colour twice gives a
// constant gradient.
engine::math::ColorGradient Ramp(Color from, Color to) {
    return engine::math::ColorGradient({{from, 0}, {to, 1}}, {{from.a, 0}, {to.a, 1}});
}

// Returns a snapshot: call it again after a change, as an earlier result does not follow the
// display.
engine::render::PropertyBlock BlockOf(const engine::render::Display& display) {
    engine::render::PropertyBlock block;
    display.GetPropertyBlock(block);
    return block;
}

TEST(ColorMaskTest, AGroupWithOneGradientUsesItForAllThreeLayers) {
    VisualsStage stage;
    engine::core::SceneObject& root = stage.host.Table().Create("Scene");
    auto& rock = stage.AddMesh("Rock", stage.rock, &root);
    ColorMaskManager& manager = root.Add<ColorMaskManager>();
    ColorMaskGroupMeshRenderers group;
    // A single gradient is given, yet 15 samples are expected: five for each of the three layers.
    group.gradientLayers = {Ramp({0, 0, 0, 1}, {1, 1, 1, 1})};
    group.materialFilters = {&stage.rock};
    manager.meshGroups.push_back(std::move(group));
    manager.ApplyParameters();
    const std::vector<engine::math::Vector4> samples = BlockOf(rock).GetVectorArray(engine::render::PropertyId("_Properties2"));
    ASSERT_EQ(samples.size(), 15u);
    // The ramp runs from black to white, so five even samples read 0, 0.25, 0.5, 0.75 and 1. At i
    // = 5 the next layer starts again at 0, which shows that the same gradient was used.
    for (int i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(samples[static_cast<std::size_t>(i)].x, static_cast<float>(i % 5) * 0.25f) << i;
    // A mesh keeps its own material; the group keeps no block.
    EXPECT_EQ(rock.materials.front(), &stage.rock);
    EXPECT_EQ(manager.meshGroups.front().mpb, nullptr);
}

TEST(ColorMaskTest, TheNearestTagChoosesAmongGroupsOfOneSprite) {
    struct Case {
        const char* tag;  // null: under no tag
        // An empty string stands for an untagged group; `chosen` is the index of the group
        // expected to win.
        std::vector<std::string> groupTags;
        std::size_t chosen;
    };
    const Case cases[] = {
        {"autumn", {"autumn", ""}, 0},
        {nullptr, {"autumn", ""}, 1},
        {"winter", {"", "autumn", ""}, 2},  // no match: the last untagged
        {"winter", {"autumn", "spring"}, 0},  // all tagged: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag == nullptr ? "(none)" : c.tag);
        // A new stage for each case keeps blocks and materials written by the previous case out of
        // this one.
        VisualsStage stage;
        engine::core::SceneObject& root = stage.host.Table().Create("Scene");
        engine::core::SceneObject& holder = stage.host.Table().Create("Holder", &root);
        // The tag sits on the sprite's parent, not on the sprite, so the manager has to look up
        // the tree to find it.
        if (c.tag != nullptr) holder.Add<ColorMaskTag>().tag = c.tag;
        auto& tree = stage.AddSprite("Tree", &holder);
        ColorMaskManager& manager = root.Add<ColorMaskManager>();
        for (std::size_t i = 0; i < c.groupTags.size(); ++i) {
            ColorMaskGroupSpriteRenderers group;
            group.tag = c.groupTags[i];
            // The constant red value marks the group: index 0 gives 0, 1 gives 0.25 and 2 gives
            // 0.5. Reading one sample back therefore tells which group was applied.
            const float shade = static_cast<float>(i) / 4;
            group.gradientLayers = {Ramp({shade, 0, 0, 1}, {shade, 0, 0, 1})};
            // The stage owns the sprite: the group shares it without owning it.
            group.spriteFilters = {std::shared_ptr<engine::render::Sprite>(std::shared_ptr<void>(), &stage.sprite)};
            manager.spriteGroups.push_back(std::move(group));
        }
        manager.ApplyParameters();
        const auto samples = BlockOf(tree).GetVectorArray(engine::render::PropertyId("_Properties2"));
        ASSERT_EQ(samples.size(), 15u);
        EXPECT_FLOAT_EQ(samples[0].x, static_cast<float>(c.chosen) / 4);
        // The sprite on the default material moves to the colour-mask material.
        EXPECT_EQ(tree.materials.front(), stage.content->ColorMaskSpriteMaterial.get());
        EXPECT_EQ(BlockOf(tree).GetTexture("_MainTex"), &stage.texture);
        EXPECT_EQ(BlockOf(tree).GetTexture("_MaskTex"), nullptr);
    }
}

TEST(SpriteEffectTest, EnablingSwitchesToTheEffectMaterialAndDisablingRestoresTheDefaultWithoutOutline) {
    VisualsStage stage;
    auto& sprite = stage.AddSprite("Gem");
    // Adding the component enables it at once, so the material and block can be checked without
    // running a frame. The expected outline of 1 is the field's default, and the clear blink
    // colour follows from useBlink being false.
    SpriteEffect& effect = sprite.Owner().Add<SpriteEffect>();
    EXPECT_EQ(sprite.materials.front(), stage.content->EffectSpriteMaterial.get());
    EXPECT_FLOAT_EQ(BlockOf(sprite).GetFloat("_Outline"), 1);
    EXPECT_EQ(BlockOf(sprite).GetColor("_BlinkColor"), (Color{0, 0, 0, 0}));
    effect.SetEnabled(false);
    EXPECT_EQ(sprite.materials.front(), stage.content->DefaultSpriteMaterial.get());
    EXPECT_FLOAT_EQ(BlockOf(sprite).GetFloat("_Outline"), 0);

    // The controller's defaults: a white tint and a colour modifier of (0, 0, 0, 1).
    auto& lit = stage.AddMesh("Statue", stage.statue, &sprite.Owner());
    SpritesEffectsController& controller = sprite.Owner().Add<SpritesEffectsController>();
    // No setter has been called, so the colours are written only by this explicit Refresh. It
    // gathers the renderers if that has not been done, which is why the statue is added
    // beforehand.
    controller.Refresh();
    EXPECT_EQ(BlockOf(lit).GetColor("_Color"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(BlockOf(lit).GetColor("_ColorMod"), (Color{0, 0, 0, 1}));
}

TEST(MaterialParametersTest, EachKindWritesItsParametersOnceCreatedKeepingOtherValues) {
    VisualsStage stage;
    auto& display = stage.AddMesh("Sign", stage.rock);
    engine::render::PropertyBlock own;
    // A value none of the parameter components owns; finding it unchanged afterwards shows that
    // they add to the block instead of replacing it.
    own.SetFloat("_Gain", 3);
    display.SetPropertyBlock(own);
    display.Owner().Add<GlareParameters>();
    engine::render::PropertyBlock block = BlockOf(display);
    EXPECT_FLOAT_EQ(block.GetFloat("_Gain"), 3);
    // At −45° the direction is (sin 45°, cos 45°), over the size 0.5.
    const auto properties = block.GetVector(engine::render::PropertyId("_Properties"));
    // 0.70710677 / 0.5 is about 1.4142; the tolerance allows for rounding in the sine and cosine.
    EXPECT_NEAR(properties.x, 0.70710677f / 0.5f, 1e-6);
    EXPECT_NEAR(properties.y, 0.70710677f / 0.5f, 1e-6);
    const auto timing = block.GetVector(engine::render::PropertyId("_Properties2"));
    EXPECT_FLOAT_EQ(timing.x, 0.5f);
    EXPECT_FLOAT_EQ(timing.z, 2 * 3 / 0.5f);

    auto& pulse = stage.AddMesh("Pulse", stage.rock);
    pulse.Owner().Add<BlinkingParameters>();
    // The whole vector is compared, so the unused components must be exactly 0 as well.
    EXPECT_EQ(BlockOf(pulse).GetVector(engine::render::PropertyId("_Properties")), (engine::math::Vector4{4, 0, 0.05f, 0}));
    auto& wave = stage.AddMesh("Wave", stage.rock);
    wave.Owner().Add<DistortionParameters>();
    EXPECT_FLOAT_EQ(BlockOf(wave).GetFloat("_Strength"), 0.02f);
    EXPECT_FLOAT_EQ(BlockOf(wave).GetFloat("_UseMask"), 0);
}

}  // namespace
}  // namespace tamrows::client
