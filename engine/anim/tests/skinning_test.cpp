#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/animation_graph.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/clip.h"
#include "engine/assets/bundle.h"
#include "engine/assets/scenes.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/host/test_world.h"
#include "engine/render/display.h"
#include "engine/render/rig.h"
#include "engine/render/shader.h"
#include "engine/render/tests/support/skinned_cylinder.h"
#include "engine/view/camera.h"

namespace engine::anim {
namespace {

using math::Vector3;
namespace fs = std::filesystem;

// The committed package's bundle of `alias` ("<alias>.<hash>.b" in content/b).
fs::path PackedBundle(const std::string& alias) {
    const fs::path folder = engine::testing::SourceTree() / "content" / "b";
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(alias + ".") && name.ends_with(".b")) return entry.path();
    }
    ADD_FAILURE() << "no packed bundle " << alias << " in " << folder;
    return {};
}

// The sample character as authored: the scene of its bundle, its mesh, rig and clip in the sample
// bundle, read as any bundle scene is read, seen by a camera at z = -10; frames of 0.25 s.
struct AuthoredCharacter {
    host::testing::World world{[] {
        host::HostOptions options;
        options.step = 0.25;
        return options;
    }()};
    host::Host& host = world.host();
    std::shared_ptr<assets::Bundle> assets = assets::Bundle::Open(host.Store(), PackedBundle("sample"), 0);
    std::shared_ptr<assets::Bundle> scene = assets::Bundle::Open(host.Store(), PackedBundle("sample_character"), 0);
    render::SkinnedMeshDisplay* display = nullptr;

    AuthoredCharacter() {
        core::SceneObject& eye = host.Table().Create("Eye");
        eye.localPosition = {0, 0, -10};
        eye.Add<view::Camera>();
        const assets::SceneLoad load = host.Scenes().LoadAsync(*scene, assets::SceneLoadMode::Additive);
        // The load reads on the loader's thread: each frame gives it a millisecond, so a busy
        // machine (tests running side by side) still sees it end well within the bound.
        host.RunUntil(
            [&] {
                if (load.op->done()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            },
            5000, "the character's scene load");
        EXPECT_EQ(load.op->error(), "");
        for (core::SceneObject* root : load.scene->Roots()) {
            if (root->name == "Character") display = root->Get<render::SkinnedMeshDisplay>();
        }
    }
    // The skinned draw's bounds in the last frame's record.
    math::Box Bounds() const {
        for (const host::RecordedDraw& draw : host.LastRecord().draws) {
            if (draw.kind == "draw" && draw.object == "Character" && draw.bounds) return *draw.bounds;
        }
        ADD_FAILURE() << "no skinned draw of the character";
        return {};
    }
};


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

TEST(SkinningContentTest, TheAuthoredSampleCharacterLoadsFromItsBundlesAndBendsOnItsOwn) {
    AuthoredCharacter c;
    ASSERT_NE(c.display, nullptr);
    ASSERT_NE(c.display->sharedMesh, nullptr);
    EXPECT_EQ(c.display->sharedMesh->VertexCount(), 144u);
    // The player's rig reached the display, and the player plays its clip in a graph of its own.
    const auto* player = c.display->Owner().Get<AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->loadedRig, nullptr);
    EXPECT_EQ(c.display->rig, player->loadedRig);
    EXPECT_TRUE(player->OwnGraph().IsPlaying());
    EXPECT_EQ(c.world.UnexpectedErrors(), std::vector<std::string>{});
    // The clip plays 0.25 s a frame from the frame that made the scene; how many frames the load
    // took depends on the loader's thread, so the pose is read from the loop's next start (the one
    // upright pose of the 1 s loop): 0.5 s later it is bent, 1 s later upright again.
    int frames = 0;
    while (c.Bounds().max().y < 2 - 1e-4f && frames < 4) {
        c.host.Step();
        ++frames;
    }
    std::vector<math::Box> seen;
    for (int frame = 0; frame < 5; ++frame) {
        if (frame > 0) c.host.Step();
        seen.push_back(c.Bounds());
    }
    ExpectBox(seen[0], {-0.25f, 0, -0.25f}, {0.25f, 2, 0.25f}, "upright at the loop's start");
    ExpectBox(seen[2], {-1, 0, -0.25f}, {0.25f, 1.25f, 0.25f}, "bent at 0.5 s");
    ExpectBox(seen[4], {-0.25f, 0, -0.25f}, {0.25f, 2, 0.25f}, "upright at the next loop's start");
    // The shared mesh read from the bundle stays upright.
    EXPECT_EQ(c.display->sharedMesh->Bounds().max().y, 2);

    // A copy keeps the mesh, the rig and the clip, and plays on its own: 0.5 s after it was made
    // it is bent whatever the original's pose.
    core::SceneObject& copy = c.host.Table().Instantiate(c.display->Owner());
    copy.name = "Copy";
    const auto* copied = copy.Get<render::SkinnedMeshDisplay>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->sharedMesh, c.display->sharedMesh);
    EXPECT_EQ(copied->rootBone.Get(), nullptr) << "none authored: its own object";
    ASSERT_NE(copy.Get<AnimationPlayer>(), nullptr);
    EXPECT_NE(copy.Get<AnimationPlayer>()->OwnGraph(), player->OwnGraph());
    c.host.Step(2);
    ASSERT_NE(copied->Deformed(), nullptr);
    ExpectBox(copied->Deformed()->bounds, {-1, 0, -0.25f}, {0.25f, 1.25f, 0.25f}, "the copy bent at its 0.5 s");
    EXPECT_EQ(copied->rig, player->loadedRig);
}

}  // namespace
}  // namespace engine::anim
