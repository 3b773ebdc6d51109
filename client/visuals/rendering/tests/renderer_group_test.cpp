#include "client/visuals/rendering/renderer_group.h"

#include <gtest/gtest.h>

#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/tests/support/visuals_stage.h"
#include "client/visuals/rendering/world_view.h"
#include "engine/render/sorting_layers.h"

namespace tamrows::client {
namespace {

using engine::math::Color;
using engine::render::PropertyBlock;
using testing::VisualsStage;

Color ColorOf(const engine::render::Display& display) {
    PropertyBlock block;
    display.GetPropertyBlock(block);
    return block.GetColor("_Color");
}

// A group at the root of a view with one world mesh and one sprite below it.
struct GroupStage : VisualsStage {
    engine::core::SceneObject& root = host.Table().Create("Entity");
    engine::render::MeshDisplay& mesh = AddMesh("Body", rock, &root);
    engine::render::SpriteDisplay& sprite = AddSprite("Shadow", &root);
    RendererGroup& group = root.Add<RendererGroup>();
};

TEST(RendererGroupTest, AlphaWithoutAnEffectTintsMeshesThroughTheBlockAndScalesASpritesOwnAlphaCappedAtOne) {
    struct Case {
        float alpha;
        bool meshBlockEmpty;
        Color meshColor;
        float spriteAlpha;
    };
    const Case cases[] = {
        {0.5f, false, {1, 1, 1, 0.5f}, 0.4f},
        // Back to 1 with no effect: the mesh's block is cleared.
        {1.0f, true, {0, 0, 0, 0}, 0.8f},
        // Above 1 the sprite keeps its own alpha, and the mesh's block stays cleared.
        {1.5f, true, {0, 0, 0, 0}, 0.8f},
    };
    GroupStage stage;
    stage.sprite.color = {1, 0.5f, 1, 0.8f};
    stage.group.setAlpha(0.25f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        stage.group.setAlpha(c.alpha);
        EXPECT_EQ(!stage.mesh.HasPropertyBlock(), c.meshBlockEmpty);
        EXPECT_EQ(ColorOf(stage.mesh), c.meshColor);
        const Color spriteColor = ColorOf(stage.sprite);
        EXPECT_FLOAT_EQ(spriteColor.a, c.spriteAlpha);
        EXPECT_FLOAT_EQ(spriteColor.g, 0.5f);
    }
    // Without an effect nothing is kept between calls, and nothing registers.
    EXPECT_FALSE(stage.group.hasEffectRenderers());
    EXPECT_TRUE(stage.asset->globalEffectRendererGroups().empty());
}

TEST(RendererGroupTest, ATintAloneNeitherRegistersNorSwapsShadersAndMultipliesTheSpritesColour) {
    GroupStage stage;
    RendererGroupEffectTemplate tint;
    tint.color = {0.5f, 1, 1, 1};
    stage.group.setCurrentEffect(&tint);
    EXPECT_FALSE(stage.group.globalEffectRegistered);
    EXPECT_FALSE(stage.group.replacementMaterialsInstalled);
    EXPECT_TRUE(stage.asset->globalEffectRendererGroups().empty());
    EXPECT_EQ(stage.mesh.materials.front(), &stage.rock);
    EXPECT_EQ(stage.sprite.materials.front(), stage.content->DefaultSpriteMaterial.get());
    EXPECT_EQ(ColorOf(stage.mesh), (Color{0.5f, 1, 1, 1}));
    EXPECT_EQ(ColorOf(stage.sprite), (Color{0.5f, 1, 1, 1}));
    // The same template again does nothing; none removes it and forgets the renderers.
    stage.group.setCurrentEffect(&tint);
    stage.group.setCurrentEffect(nullptr);
    EXPECT_FALSE(stage.mesh.HasPropertyBlock());
    EXPECT_FALSE(stage.group.hasEffectRenderers());
}

TEST(RendererGroupTest, BlinkingSwapsInTheEffectsShadersOnOwnMaterialsAndDrivesThemUntilRemoved) {
    GroupStage stage;
    auto& statue = stage.AddMesh("Statue", stage.statue, &stage.root);
    RendererGroupEffectTemplate blink;
    blink.blinkFrequency = 2;
    blink.blinkColor = {1, 0, 0, 1};
    stage.group.setCurrentEffect(&blink);
    ASSERT_TRUE(stage.group.replacementMaterialsInstalled);
    const engine::render::Material& spriteOwn = *stage.sprite.materials.front();
    const engine::render::Material& statueOwn = *statue.materials.front();
    EXPECT_EQ(spriteOwn.shader, &stage.spritesEffects);
    EXPECT_EQ(statueOwn.shader, &stage.pseudo3dEffects);
    // The shared materials are untouched.
    EXPECT_EQ(stage.content->DefaultSpriteMaterial->shader, &engine::render::Shader::SpriteDefault());
    EXPECT_EQ(stage.statue.shader, &stage.pseudo3d);
    for (const engine::render::Material* own : {&spriteOwn, &statueOwn}) {
        EXPECT_TRUE(own->IsKeywordEnabled("HAS_BLINK_ON"));
        EXPECT_FLOAT_EQ(own->GetFloat("_BlinkFrequency"), 2 * 6.2831855f);
        EXPECT_EQ(own->GetColor("_BlinkColor"), (Color{1, 0, 0, 1}));
    }
    // The world mesh's shader has no effects variant: it keeps its shared material.
    EXPECT_EQ(stage.mesh.materials.front(), &stage.rock);

    // A template without blinking removes them: the sprite gets the default material back, the
    // pseudo-3D instance its shader and a white colour.
    RendererGroupEffectTemplate still;
    stage.group.setCurrentEffect(&still);
    EXPECT_FALSE(stage.group.replacementMaterialsInstalled);
    EXPECT_EQ(stage.sprite.materials.front(), stage.content->DefaultSpriteMaterial.get());
    EXPECT_EQ(statue.materials.front()->shader, &stage.pseudo3d);
    EXPECT_EQ(statue.materials.front()->GetColor("_Color"), (Color{1, 1, 1, 1}));
    // A group that goes before its renderers gives back the shared materials of its copies.
    stage.host.Table().DestroyNow(&stage.group);
    EXPECT_EQ(statue.materials.front(), &stage.statue);
}

TEST(RendererGroupTest, LayerAboveMovesDefaultRenderersToSelectionAndLeavesBackgroundAndWorldUi) {
    GroupStage stage;
    const auto& layers = engine::render::SortingLayers::Current();
    auto& ground = stage.AddMesh("Ground", stage.rock, &stage.root);
    ground.sortingLayer = layers.IdOf("Background");
    auto& label = stage.AddMesh("Label", stage.rock, &stage.root);
    label.sortingLayer = layers.IdOf("WorldUI");
    RendererGroupEffectTemplate above;
    above.layerAbove = true;
    stage.group.setCurrentEffect(&above);
    EXPECT_EQ(stage.mesh.sortingLayer, layers.IdOf("Selection"));
    EXPECT_EQ(stage.sprite.sortingLayer, layers.IdOf("Selection"));
    EXPECT_EQ(ground.sortingLayer, layers.IdOf("Background"));
    EXPECT_EQ(label.sortingLayer, layers.IdOf("WorldUI"));
    stage.group.setCurrentEffect(nullptr);
    EXPECT_EQ(stage.mesh.sortingLayer, layers.IdOf("Default"));
}

TEST(RendererGroupTest, AnOutlineRegistersAndQueuesSixInstancesPerMeshAndIsDrawnAgainAfterAReset) {
    GroupStage stage;
    stage.AddCamera("Main", 0);
    WorldView::Current().projectionSize = [] { return 8.0f; };
    RendererGroupEffectTemplate outline;
    outline.outlineThickness = 2;
    outline.outlineColor = {0, 1, 0, 1};
    stage.group.setCurrentEffect(&outline);
    ASSERT_EQ(stage.asset->globalEffectRendererGroups().size(), 1u);
    EXPECT_TRUE(stage.group.globalEffectRegistered);
    // The sprite's mesh is the group's own; the world mesh is shared.
    ASSERT_EQ(stage.group.activeOutlineMeshes().size(), 2u);
    EXPECT_EQ(stage.group.activeOutlineMeshes()[0].mesh, &stage.quad);
    EXPECT_EQ(stage.group.activeOutlineMeshes()[0].owned, nullptr);
    EXPECT_NE(stage.group.activeOutlineMeshes()[1].owned, nullptr);

    auto outlines = [&] {
        std::vector<engine::host::RecordedDraw> found;
        for (const auto& d : stage.DrawsOf("Main")) {
            if (d.material == "Outline") found.push_back(d);
        }
        return found;
    };
    stage.Frame();  // the displays become visible
    stage.Frame();
    const auto drawn = outlines();
    ASSERT_EQ(drawn.size(), 2u);
    for (const auto& d : drawn) {
        EXPECT_EQ(d.instances, 6);
        const engine::host::RecordedProperty* color = d.Property("_OutlineColor");
        ASSERT_NE(color, nullptr);
        EXPECT_FLOAT_EQ(color->numbers[3], (8 + 2) * 0.004f * 2);
        EXPECT_FLOAT_EQ(color->numbers[1], 1);
        EXPECT_EQ(d.Property("_MainTex")->texture, "tile");
    }

    // A scene load empties the set; an outline set afterwards registers the group again.
    ResetGlobalEffects();
    EXPECT_FALSE(stage.group.globalEffectRegistered);
    stage.Frame();
    EXPECT_TRUE(outlines().empty());
    RendererGroupEffectTemplate thicker = outline;
    thicker.outlineThickness = 3;
    stage.group.setCurrentEffect(&thicker);
    stage.Frame();
    EXPECT_EQ(outlines().size(), 2u);

    // An effect without an outline unregisters but keeps the outline meshes until cleared.
    RendererGroupEffectTemplate plain;
    stage.group.setCurrentEffect(&plain);
    EXPECT_TRUE(stage.asset->globalEffectRendererGroups().empty());
    EXPECT_EQ(stage.group.activeOutlineMeshes().size(), 2u);
    stage.group.setCurrentEffect(nullptr);
    EXPECT_TRUE(stage.group.activeOutlineMeshes().empty());
}

TEST(RendererGroupTest, DestroyedRenderersAndMissingMaterialsAreSkipped) {
    GroupStage stage;
    auto& bare = stage.AddMesh("Bare", stage.rock, &stage.root);
    RendererGroupEffectTemplate blink;
    blink.blinkFrequency = 1;
    blink.outlineThickness = 1;
    stage.group.setCurrentEffect(&blink);
    // A renderer without a material, and one destroyed while the group keeps it.
    bare.materials.clear();
    stage.host.Table().DestroyNow(&stage.sprite.Owner());
    stage.group.setAlpha(0.5f);
    stage.group.FullEffectRefresh();
    stage.group.OnBeforeRendering();
    stage.group.setCurrentEffect(nullptr);
    // The colour walk stops at the destroyed sprite, before the bare mesh.
    EXPECT_FALSE(bare.HasPropertyBlock());
    EXPECT_EQ(ColorOf(stage.mesh), (Color{1, 1, 1, 0.5f}));
    EXPECT_TRUE(stage.gui.engine.world.UnexpectedErrors().empty());
}

TEST(RendererGroupTest, BoundsAreCutAtHalfTheProjectionSizeForTheLowestFloatAndNotAtAllForInfinity) {
    GroupStage stage;
    stage.root.localPosition = {0, 1, 0};
    stage.mesh.Owner().localScale = {1, 20, 1};
    WorldView::Current().projectionSize = [] { return 6.0f; };
    EXPECT_FLOAT_EQ(stage.group.GetBounds().max().y, 1 + 3);
    EXPECT_FLOAT_EQ(stage.group.GetBounds(std::numeric_limits<float>::infinity()).max().y, 1 + 10);
}

}  // namespace
}  // namespace tamrows::client
