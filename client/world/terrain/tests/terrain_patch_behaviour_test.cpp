/*
 * Tests how a patch outline is painted into the terrain's splat map. CalculatePatch turns the
 * outline into texels with strengths, and ApplyPartial writes them, scaled by a factor, into the
 * grass channel. Two tests call these steps directly; a third switches the patch object on and
 * reads the grass after each frame, and the last covers a patch with no terrain to paint on.
 * PatchStage supplies the scene, the view and the patch for the first three.
 */
#include "client/world/terrain/terrain_patch_behaviour.h"

#include <gtest/gtest.h>

#include "client/gui/core/tests/support/gui_world.h"
#include "client/world/terrain/terrain_view.h"
#include "client/world/game_scene.h"
#include "engine/math/noise.h"
#include "engine/render/display.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;

// A game scene with a terrain view (a 128 × 128 splat map without layers) and a patch object at
// (10, 0, 10) whose square outline runs ±2 around it; the patch is made disabled.
struct PatchStage {
    // Stays the first member: the initialisers below create their objects through it, and members
    // are initialised in declaration order.
    testing::GuiWorld world;
    engine::core::SceneObject& root = world.Object("Scene");
    GameScene& scene = root.Add<GameScene>();
    engine::core::SceneObject& terrainObject = world.Object("Terrain", &root);
    TerrainView* view = nullptr;
    engine::core::SceneObject& patchObject = world.Object("Patch", &root);
    TerrainPatchBehaviour* patch = nullptr;

    PatchStage() {
        terrainObject.Add<engine::render::MeshDisplay>();
        view = &terrainObject.Add<TerrainView>();
        scene.terrain = view;
        patchObject.localPosition = {10, 0, 10};
        // Switched off before the component is added, so the outline and each test's settings are
        // in place before the patch starts to work.
        patchObject.SetActive(false);
        patch = &patchObject.Add<TerrainPatchBehaviour>();
        // The first corner names std::pair so that the list's type can be deduced; the bare braces
        // after it convert to that type.
        for (const auto& [x, y] : {std::pair{-2.0f, -2.0f}, {-2.0f, 2.0f}, {2.0f, 2.0f}, {2.0f, -2.0f}}) {
            patch->curve.points.push_back({{x, y, 0}, {}, {}});
        }
        patch->curve.isClosed = true;
    }
    // Texels lie row by row, 128 to a row: (40, 40) is byte 40 + 40 × 128 = 5160. The reference
    // lets tests preset a byte as well as read it.
    std::uint8_t& grass(std::int32_t x, std::int32_t y) { return view->splat.channels[1].data[static_cast<std::size_t>(x + y * 128)]; }
    std::uint8_t& shadow(std::int32_t x, std::int32_t y) { return view->splat.channels[0].data[static_cast<std::size_t>(x + y * 128)]; }
};

TEST(TerrainPatchBehaviour, WithTheDefaultsOnlyStrongNoisePaints) {
    PatchStage stage;
    const std::optional<std::vector<PatchTexel>> texels = stage.patch->CalculatePatch();
    ASSERT_TRUE(texels.has_value());
    stage.patch->ApplyPartial(*texels, 1, stage.view->splat, true);
    int interior = 0, painted = 0;
    for (const PatchTexel& p : *texels) {
        // Recomputes the noise at the texel's own coordinates to tell interior texels from those
        // weakened towards the outline, which fail the comparison below and are skipped.
        const float noise = engine::math::Perlin2D(0.21f * static_cast<float>(p.x), 0.21f * static_cast<float>(p.y));
        // An interior texel (v = 1) carries the noise's strength itself.
        if (std::abs(p.value - (0.6f + 0.8f * noise)) > 1e-6f) continue;
        ++interior;
        const std::uint8_t byte = stage.grass(p.x, p.y);
        if (byte > 0) {
            ++painted;
            EXPECT_GE(noise, 0.375f) << p.x << ", " << p.y;
        }
        // In strengths, noise of 0.375 gives 0.6 + 0.8 × 0.375 = 0.9 and noise of 0.5 gives 1. So
        // a painted texel has at least 0.9, and from 1 upwards the byte is full.
        if (noise >= 0.5f) {
            EXPECT_EQ(byte, 255) << p.x << ", " << p.y;
        }
    }
    // Texels (32 … 48) around the patch's centre at texel (40, 40), outline and border included.
    EXPECT_GT(interior, 200);
    EXPECT_GT(painted, 0);
    // Some interior texels must stay bare, or the noise would not have cut anything out.
    EXPECT_LT(painted, interior);
}

TEST(TerrainPatchBehaviour, PaintingOnlyRaisesAndSparesTheExceptedChannel) {
    struct Case {
        const char* name;
        std::uint8_t shadow, grass;
        // Counted with the base as 0, so 1 means the shadow, which the splat map stores as
        // channels[0]; -1 excepts none.
        std::int32_t exceptChannel;
        bool raised;
    };
    const Case cases[] = {
        {"bare ground", 0, 0, -1, true},
        {"already higher", 0, 255, -1, false},
        {"full shadow excepted", 255, 0, 1, false},
        {"full shadow not excepted", 255, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatchStage stage;
        // With the cutout on, whether the centre is painted would depend on the noise there;
        // without it the raised cases hold regardless.
        stage.patch->cutout = false;
        stage.patch->exceptChannel = c.exceptChannel;
        const std::vector<PatchTexel> texels = *stage.patch->CalculatePatch();
        for (const PatchTexel& p : texels) {
            stage.shadow(p.x, p.y) = c.shadow;
            stage.grass(p.x, p.y) = c.grass;
        }
        stage.patch->ApplyPartial(texels, 1, stage.view->splat, false);
        const PatchTexel centre{40, 40, 0};
        EXPECT_EQ(stage.grass(centre.x, centre.y) != c.grass, c.raised);
        // A case that must not paint is checked on all texels of the patch, while a raised one is
        // checked at the centre, away from the weaker border.
        if (!c.raised) {
            for (const PatchTexel& p : texels) EXPECT_EQ(stage.grass(p.x, p.y), c.grass);
        }
    }
}

TEST(TerrainPatchBehaviour, AppliesAtOnceWhileLoadingAndGrowsInAfterwards) {
    for (const bool initialised : {false, true}) {
        SCOPED_TRACE(initialised ? "initialised" : "loading");
        PatchStage stage;
        stage.patch->cutout = false;
        // Has to come before the patch is switched on, since the scene's state at that point
        // decides between painting at once and growing in.
        if (initialised) (void)stage.scene.AftrLoadScene();
        const std::vector<PatchTexel> texels = *stage.patch->CalculatePatch();
        float full = 0;
        for (const PatchTexel& p : texels) {
            if (p.x == 40 && p.y == 40) full = p.value;
        }
        // A strength of 0 would make all the expected bytes 0, and the comparison would pass
        // without any painting.
        ASSERT_GT(full, 0);
        // A strength of 0.5 gives byte 128; 1 would give 256, so the value is capped at 255 before
        // the cast.
        const auto expected = [](float value) { return static_cast<std::uint8_t>(std::min(value * 256, 255.0f)); };
        stage.patchObject.SetActive(true);
        std::vector<std::uint8_t> seen;
        // Eight frames of 0.1 s outlast the half second of growth, so the last ones also show that
        // the value then holds.
        for (int frame = 0; frame < 8; ++frame) {
            stage.world.engine.Frame(0.1f);
            seen.push_back(stage.grass(40, 40));
        }
        // Enabled before a frame: the wait ends in that frame's routine step.
        if (!initialised) {
            EXPECT_EQ(seen, std::vector<std::uint8_t>(8, expected(full)));
        } else {
            // From half strength, a tenth more each frame of 0.1 s over the half second, then full.
            EXPECT_EQ(seen, (std::vector<std::uint8_t>{expected(full * 0.5f), expected(full * 0.6f), expected(full * 0.7f),
                                                       expected(full * 0.8f), expected(full * 0.9f), expected(full),
                                                       expected(full), expected(full)}));
        }
    }
}

TEST(TerrainPatchBehaviour, WithoutATargetThereIsNoPatch) {
    testing::GuiWorld world;
    engine::core::SceneObject& object = world.Object("Patch");
    auto& patch = object.Add<TerrainPatchBehaviour>();
    // The object has no game scene above it, so there is no splat map to find; both calls report
    // that with an empty result.
    EXPECT_EQ(patch.GetSplat(), nullptr);
    EXPECT_FALSE(patch.CalculatePatch().has_value());
}

}  // namespace
}  // namespace tamrows::client
