#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animation_graph.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/clip.h"
#include "engine/host/test_world.h"
#include "engine/render/display.h"
#include "engine/render/rig.h"
#include "engine/render/shader.h"
#include "engine/render/tests/support/skinned_cylinder.h"
#include "engine/view/camera.h"

namespace engine::anim {
namespace {

using math::Vector3;

// The sample character read from its content files, animated by its clip through a graph, seen by a
// camera at z = -10.
struct Character {
    host::testing::World world;
    host::Host& host = world.host();
    std::shared_ptr<const render::Rig> rig = std::make_shared<const render::Rig>(
        render::Rig::FromJson(render::testing::ReadSampleAsset(render::testing::kCylinderRigFile), "cylinder.rig"));
    std::shared_ptr<const Clip> bend = std::make_shared<const Clip>(
        Clip::FromJson(render::testing::ReadSampleAsset(render::testing::kBendClipFile), "bend.anim"));
    render::Mesh mesh = render::testing::SkinnedCylinder(*rig);
    render::Shader shader;
    render::Material material{&shader, "Skin"};
    render::SkinnedMeshDisplay& display = render::testing::BuildCharacter(host.Table(), mesh, nullptr, material);
    AnimationPlayer& player = display.Owner().Add<AnimationPlayer>();
    AnimationGraph graph = AnimationGraph::Create("character", TimeMode::Manual);
    ClipPlayer clip = ClipPlayer::Create(graph, bend);

    Character() {
        shader.name = "Skin";
        shader.passes.push_back({});
        shader.passes.back().tag = "SRPDefaultUnlit";
        core::SceneObject& eye = host.Table().Create("Eye");
        eye.localPosition = {0, 0, -10};
        eye.Add<view::Camera>();
        player.loadedRig = rig;
        player.Rebind();
        GraphOutput::Create(graph, "out", player).SetSource(clip);
        host.Step();
    }
    // Poses the clip at `time` and draws a frame; the skinned draw's recorded bounds.
    math::Box BoundsAt(float time) {
        clip.SetTime(time);
        graph.Evaluate();
        host.Step();
        for (const host::RecordedDraw& draw : host.LastRecord().draws) {
            if (draw.kind == "draw" && draw.object == "Character" && draw.bounds) return *draw.bounds;
        }
        ADD_FAILURE() << "no skinned draw";
        return {};
    }
};

void ExpectBox(const math::Box& box, Vector3 min, Vector3 max, const char* what) {
    for (const auto& [actual, expected] : {std::pair{box.min(), min}, std::pair{box.max(), max}}) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
    }
}

TEST(SkinningAnimationTest, TheSampleCharactersClipBendsTheCylinderAtItsJointAndBack) {
    Character c;
    // Rebinding the player gave the display its rig.
    EXPECT_EQ(c.display.rig, c.rig);
    ExpectBox(c.BoundsAt(0), {-0.25f, 0, -0.25f}, {0.25f, 2, 0.25f}, "upright at the start");
    // Half way the upper bone is turned 90 degrees about z: the top ring lies at x = -1, and the
    // tallest point is the joint's rings at y = 1.25.
    ExpectBox(c.BoundsAt(0.5f), {-1, 0, -0.25f}, {0.25f, 1.25f, 0.25f}, "bent at 0.5 s");
    ExpectBox(c.BoundsAt(1), {-0.25f, 0, -0.25f}, {0.25f, 2, 0.25f}, "upright again at 1 s");
    // The record's text carries the box, so two runs compare the skinned poses too.
    EXPECT_NE(c.host.LastRecord().ToJson().find(R"("bounds":{"centre":[)"),
              std::string::npos);
    EXPECT_EQ(c.mesh.Positions()[c.mesh.VertexCount() - 1].y, 2);
}

TEST(SkinningAnimationTest, RebindingThePlayerBindsAPropAddedBelowItToTheSameBones) {
    Character c;
    // A second skinned piece added under the character after it was bound, as a prop is.
    core::SceneObject& prop = c.host.Table().Create("Prop", &c.display.Owner());
    auto& hat = prop.Add<render::SkinnedMeshDisplay>();
    hat.sharedMesh = &c.mesh;
    hat.rootBone = &c.display.Owner();
    hat.materials = {&c.material};
    hat.localBounds = c.display.localBounds;
    EXPECT_EQ(hat.rig, nullptr);
    c.player.Rebind();
    EXPECT_EQ(hat.rig, c.rig);
    c.BoundsAt(0.5f);
    ASSERT_NE(hat.Deformed(), nullptr);
    EXPECT_NEAR(hat.Deformed()->bounds.min().x, -1, 1e-4);
    EXPECT_EQ(hat.Deformed()->positions, c.display.Deformed()->positions);
}

}  // namespace
}  // namespace engine::anim
