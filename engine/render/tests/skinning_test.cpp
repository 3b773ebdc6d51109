/*
 * Checks how a skinned display deforms a mesh by its bones, and how rigs and meshes are read from
 * JSON and refused. The skinning cases pose the bone objects of a small two-bone arm, run a frame,
 * and compare the deformed vertices with positions worked out by hand. The display finds its bones
 * by name and keeps its result between frames, so some cases count recomputations or rebind after
 * a rename. The file cases feed in broken content and match a part of the error message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/core/object_table.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/render/render_error.h"
#include "engine/render/rig.h"
#include "engine/render/tests/support/render_stage.h"

namespace engine::render {
namespace {

using math::Vector3;

// Two bones along y: Lower at the origin, Upper from the joint at y = 1.
std::shared_ptr<const Rig> TwoBones() {
    auto rig = std::make_shared<Rig>();
    rig->name = "arm";
    rig->bones = {{"Lower", -1, math::Matrix4x4::Identity()},
                  {"Upper", 0, math::Matrix4x4::Compose({0, 1, 0}, {}, {1, 1, 1})}};
    return rig;
}

// The second influence defaults to bone 0 with weight 0, so a call with two arguments describes a
// vertex that follows a single bone.
BoneWeight Weights(int a, float wa, int b = 0, float wb = 0) {
    BoneWeight w;
    w.bone[0] = a;
    w.weight[0] = wa;
    w.bone[1] = b;
    w.weight[1] = wb;
    return w;
}

// The vertices the cases look at: the tip on Upper, the tip shared half and half, a point on
// Lower, and a point whose weights sum to 0.
Mesh ArmMesh(const Rig& rig, std::string name = "arm", Vector3 offset = {}) {
    Mesh mesh(std::move(name));
    // Vertices 0 and 1 share one position, so any difference between them after skinning comes
    // from their weights alone.
    mesh.SetPositions({Vector3{0, 2, 0} + offset, Vector3{0, 2, 0} + offset, Vector3{0, 0.5f, 0} + offset,
                       Vector3{0, 1.5f, 0} + offset});
    mesh.SetNormals({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    mesh.SetIndices(0, {0, 1, 2, 2, 3, 0});
    mesh.SetBoneWeights({Weights(1, 1), Weights(0, 0.5f, 1, 0.5f), Weights(0, 1), Weights(1, 0)});
    mesh.SetBindPoses(rig.InverseBindPoses());
    return mesh;
}

// A character object with the skinned display and the bone objects Lower and Lower/Upper below it.
struct Arm {
    // Members initialise in declaration order, and later ones use earlier ones: the mesh reads its
    // bind poses from the rig, and the objects are created in the stage's table. Keep the order
    // when adding members.
    testing::RenderStage stage;
    std::shared_ptr<const Rig> rig = TwoBones();
    Mesh mesh = ArmMesh(*rig);
    core::SceneObject& character = stage.host.Table().Create("Character");
    core::SceneObject& lower = stage.host.Table().Create("Lower", &character);
    core::SceneObject* upper = &stage.host.Table().Create("Upper", &lower);
    SkinnedMeshDisplay& display = character.Add<SkinnedMeshDisplay>();

    Arm() {
        stage.AddCamera("Main", 0);
        // This matches the bind pose of Upper, so the arm starts at rest and a case sees just the
        // movement it adds itself.
        upper->localPosition = {0, 1, 0};
        display.sharedMesh = &mesh;
        display.rig = rig;
        display.materials = {&stage.rock};
        display.localBounds = {{0, 1, 0}, {2, 2, 2}};
    }
    // Needs a deformed result: Deformed() is null when the mesh was refused for skinning, so cases
    // that could meet this assert on it first. An index past the last vertex throws from at().
    Vector3 At(std::size_t vertex) const { return display.Deformed()->positions.at(vertex); }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(SkinningTest, VerticesFollowTheirBonesBlendedByTheirWeights) {
    Arm arm;
    // The joint is at (0, 1, 0), so the tip (0, 2, 0) lies (0, 1, 0) above it. A quarter turn
    // about z makes that offset (-1, 0, 0), and adding the joint back gives (-1, 1, 0). The vertex
    // shared half and half lands midway between this and its unmoved place: (-0.5, 1.5, 0).
    arm.upper->localRotation = math::Quaternion::FromEuler(0, 0, 90);
    arm.stage.Frame();
    ASSERT_NE(arm.display.Deformed(), nullptr);
    // The upper bone's transform maps (0, 2, 0) to (-1, 1, 0); the lower bone's leaves it.
    const struct {
        std::size_t vertex;
        Vector3 expected;
        const char* what;
    } cases[] = {
        {0, {-1, 1, 0}, "weighted 1 to the upper bone"},
        {1, {-0.5f, 1.5f, 0}, "weighted half to each: the blend of both transforms"},
        {2, {0, 0.5f, 0}, "weighted 1 to the lower bone"},
        {3, {0, 1.5f, 0}, "weights summing to 0 keep the bind pose"},
    };
    for (const auto& c : cases) ExpectNear(arm.At(c.vertex), c.expected, 1e-5f, c.what);
    // A normal takes the bone's rotation without its translation: (1, 0, 0) turns to (0, 1, 0).
    ExpectNear(arm.display.Deformed()->normals[0], {0, 1, 0}, 1e-5f, "the normal turns with the bone");
    // Weights are taken in proportion: 2 and 2 blend as 0.5 and 0.5 do.
    std::vector<BoneWeight> weights = arm.mesh.BoneWeights();
    // Used as they are, these weights would give 2 * (-1, 1, 0) + 2 * (0, 2, 0) = (-2, 6, 0).
    // Dividing by their sum of 4 gives the earlier blend again.
    weights[1] = Weights(0, 2, 1, 2);
    arm.mesh.SetBoneWeights(weights);
    arm.mesh.Upload(false);
    arm.stage.Frame();
    ExpectNear(arm.At(1), {-0.5f, 1.5f, 0}, 1e-5f, "weights normalised");
    // The draw carries the deformed box while culling keeps the display's own bounds.
    const auto draws = arm.stage.DrawsOf("Main");
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_TRUE(draws[0].bounds.has_value());
    // The box spans the four deformed vertices: x = -1 comes from the tip on Upper, y = 0.5 from
    // the point on Lower, and the top y = 1.5 from vertices 1 and 3.
    ExpectNear(draws[0].bounds->min(), {-1, 0.5f, 0}, 1e-5f, "deformed box min");
    ExpectNear(draws[0].bounds->max(), {0, 1.5f, 0}, 1e-5f, "deformed box max");
    EXPECT_EQ(draws[0].mesh, "arm");
}

TEST(SkinningTest, TheRestPoseDrawsTheMeshAndAStillFrameComputesNothing) {
    Arm arm;
    arm.stage.Frame();
    // This reference is held across the frames below, so the case also relies on the display
    // updating one result in place and not replacing it.
    const DeformedVertices& deformed = *arm.display.Deformed();
    for (std::size_t v = 0; v < arm.mesh.VertexCount(); ++v)
        ExpectNear(deformed.positions[v], arm.mesh.Positions()[v], 1e-6f, "vertex " + std::to_string(v));
    // The version changes when vertices are recomputed, so an equal version after more frames
    // means that the old result was kept.
    const std::uint64_t version = deformed.version;
    arm.stage.Frame();
    arm.stage.Frame();
    EXPECT_EQ(deformed.version, version);
    EXPECT_FALSE(arm.display.Skin());
    // A bone set to the pose it already has is no move, nor is the whole character walking; a
    // bone scaled against the display is.
    arm.upper->localPosition = {0, 1, 0};
    // The bones are children of the character and move along with it. Their transforms relative to
    // the display stay the same, and those are what skinning depends on.
    arm.character.localPosition = {3, 0, 1};
    arm.character.localRotation = math::Quaternion::FromEuler(0, 30, 0);
    arm.stage.Frame();
    EXPECT_EQ(deformed.version, version);
    arm.lower.localScale = {1, 2, 1};
    // Skin() can be called without a frame. It returns true when it recomputed the vertices and
    // false when nothing had moved, as above.
    EXPECT_TRUE(arm.display.Skin());
    EXPECT_NE(deformed.version, version);
    // Vertex 2 is at y = 0.5 and follows Lower alone, so a scale of 2 about the origin takes it to
    // y = 1.
    ExpectNear(arm.At(2), {0, 1, 0}, 1e-6f, "scaled lower bone");
}

TEST(SkinningTest, ACombinedBodyAndAccessoriesFollowOneRigAndTheSharedMeshesStayAsTheyWere) {
    Arm arm;
    const Mesh hat = ArmMesh(*arm.rig, "hat", {0.25f, 0, 0});
    const Mesh scarf = ArmMesh(*arm.rig, "scarf", {0, 0, 0.25f});
    Mesh body("body");
    const math::Matrix4x4 same = math::Matrix4x4::Identity();
    // The entries have four vertices each and are appended in order, so the hat starts at vertex 4
    // and the scarf at vertex 8. Vertex 6 is therefore the hat's vertex 2.
    const CombineEntry entries[] = {{&arm.mesh, 0, same}, {&hat, 0, same}, {&scarf, 0, same}};
    body.Combine(entries, false, true);
    body.Upload(false);
    // Copies taken before the frame, to show that skinning writes to the display's own result and
    // leaves the shared meshes alone.
    const std::vector<Vector3> before = body.Positions(), hatBefore = hat.Positions();
    arm.display.sharedMesh = &body;
    arm.display.materials = {&arm.stage.rock, &arm.stage.rock, &arm.stage.rock};
    arm.upper->localRotation = math::Quaternion::FromEuler(0, 0, 90);
    arm.stage.Frame();
    ASSERT_NE(arm.display.Deformed(), nullptr);
    // Vertex 0 of each entry is weighted to the upper bone, vertex 2 to the lower one.
    ExpectNear(arm.At(0), {-1, 1, 0}, 1e-5f, "body tip");
    // The hat tip starts at (0.25, 2, 0), which is (0.25, 1, 0) from the joint. The quarter turn
    // makes that (-1, 0.25, 0), and the joint adds 1 to y. The scarf's offset lies along z, the
    // turning axis, so it comes through unchanged.
    ExpectNear(arm.At(4), {-1, 1.25f, 0}, 1e-5f, "hat tip");
    ExpectNear(arm.At(8), {-1, 1, 0.25f}, 1e-5f, "scarf tip");
    ExpectNear(arm.At(6), {0.25f, 0.5f, 0}, 1e-6f, "hat on the lower bone");
    EXPECT_EQ(body.Positions(), before);
    EXPECT_EQ(hat.Positions(), hatBefore);
    EXPECT_EQ(arm.stage.DrawsOf("Main").size(), 3u);
}

TEST(SkinningTest, AMissingBoneLeavesItsVerticesInBindPoseUntilItIsThereAndRebound) {
    Arm arm;
    // Bones are matched to objects by name, so renaming the object makes the rig's Upper missing
    // although the object still exists.
    arm.upper->name = "Elbow";
    arm.upper->localRotation = math::Quaternion::FromEuler(0, 0, 90);
    arm.stage.Frame();
    // The second frame shows that the missing bone is reported once and not per frame.
    arm.stage.Frame();
    const auto lines = arm.stage.world.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("'arm'") != std::string::npos && line.find("'Upper'") != std::string::npos;
                            }),
              1);
    ExpectNear(arm.At(0), {0, 2, 0}, 1e-6f, "the tip on the missing bone");
    // Half of this vertex follows Lower, which has not moved, and the half on the missing bone
    // stays in bind pose, so the blend is still (0, 2, 0).
    ExpectNear(arm.At(1), {0, 2, 0}, 1e-6f, "the shared tip");

    arm.upper->name = "Upper";
    // Rebind() makes the display look its bones up again, so the renamed object is found and its
    // rotation takes effect.
    arm.display.Rebind();
    arm.stage.Frame();
    ExpectNear(arm.At(0), {-1, 1, 0}, 1e-5f, "after rebinding");

    // A destroyed bone puts them back in bind pose, logged once.
    core::DestroyNow(arm.upper);
    arm.stage.Frame();
    arm.stage.Frame();
    ExpectNear(arm.At(0), {0, 2, 0}, 1e-6f, "after the bone was destroyed");
    EXPECT_TRUE(arm.stage.world.Logged("bone 'Upper' was destroyed"));
}

TEST(SkinningTest, AMeshNamingABoneBeyondItsBindPosesIsDrawnInBindPose) {
    Arm arm;
    std::vector<BoneWeight> weights = arm.mesh.BoneWeights();
    // The mesh has two bind poses, so valid bone indices are 0 and 1.
    weights[2] = Weights(7, 1);
    arm.mesh.SetBoneWeights(weights);
    // The expected error is announced before the frame that logs it.
    arm.stage.world.ExpectError("vertex 2 names bone 7");
    arm.stage.Frame();
    // With no deformed vertices the display falls back to the shared mesh, so the draw below is
    // still recorded. CheckMesh() treats the same fault more strictly and throws.
    EXPECT_EQ(arm.display.Deformed(), nullptr);
    EXPECT_TRUE(arm.stage.world.Logged("Skinned mesh 'arm' on Character: vertex 2 names bone 7 of 2 bind poses"));
    EXPECT_EQ(arm.stage.DrawsOf("Main").size(), 1u);
    EXPECT_THROW(arm.rig->CheckMesh(arm.mesh, "arm.mesh"), RenderError);
}

TEST(RigTest, ReadsBonesFromContentAndRefusesBrokenRigsNamingTheBone) {
    const Rig rig = Rig::FromJson(
        R"({"name": "cylinder", "bones": [{"name": "Lower", "parent": -1},
            {"name": "Upper", "parent": 0, "position": {"x": 0, "y": 1, "z": 0}}]})",
        "cylinder.rig");
    ASSERT_EQ(rig.bones.size(), 2u);
    EXPECT_EQ(rig.bones[1].name, "Upper");
    EXPECT_EQ(rig.bones[1].parent, 0);
    // The bind pose takes the bone's own origin to the joint at y = 1, and the inverse checked
    // below takes the joint back to the origin.
    EXPECT_EQ(rig.bones[1].bindPose.MapPoint({0, 0, 0}), (Vector3{0, 1, 0}));
    EXPECT_EQ(rig.IndexOf("Upper"), 1);
    EXPECT_EQ(rig.InverseBindPoses()[1].MapPoint({0, 1, 0}), (Vector3{0, 0, 0}));

    // The first case is a loop of two bones, while a bone that is its own parent is reported by
    // its parent index even though 0 is in range. In the last case A names no parent and is
    // accepted; Flat fails because a scale of 0 on y leaves no inverse.
    const struct {
        const char* json;
        const char* message;
    } refused[] = {
        {R"({"bones": [{"name": "A", "parent": 1}, {"name": "B", "parent": 0}]})", "'bad.rig': bone 'A' is its own ancestor"},
        {R"({"bones": [{"name": "A", "parent": 0}]})", "bone 'A' names parent 0 of 1 bones"},
        {R"({"bones": [{"name": "A", "parent": 3}]})", "bone 'A' names parent 3 of 1 bones"},
        {R"({"bones": [{"name": "A"}, {"name": "Flat", "scale": {"x": 1, "y": 0, "z": 1}}]})",
         "bone 'Flat' has a bind pose that cannot be inverted"},
    };
    for (const auto& c : refused) {
        try {
            Rig::FromJson(c.json, "bad.rig");
            // Reached when the broken rig was accepted without an exception.
            ADD_FAILURE() << c.json;
        } catch (const RenderError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // Text that does not parse as JSON fails with ContentError, whereas a parsed rig with bad
    // values fails with RenderError.
    EXPECT_THROW(Rig::FromJson("{not json", "bad.rig"), content::ContentError);
}

TEST(MeshFileTest, ReadsAWeightedTriangleAndRefusesBrokenMeshesNamingTheVertex) {
    // Bones and weights are flat lists of four numbers per vertex. Matrices are listed row by row,
    // so the -1 in the eighth place of the second bind pose is a shift of -1 along y, which maps
    // (0, 1, 0) to the origin.
    const Mesh mesh = Mesh::FromJson(
        R"({"type": "render.mesh", "name": "tri", "positions": [0, 0, 0, 1, 0, 0, 0, 2, 0],
            "normals": [0, 0, 1, 0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
            "bones": [0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0], "weights": [1, 0, 0, 0, 0.5, 0.5, 0, 0, 1, 0, 0, 0],
            "bindPoses": [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], [1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0, 0, 0, 1]]})",
        "tri.mesh");
    EXPECT_EQ(mesh.name, "tri");
    ASSERT_EQ(mesh.VertexCount(), 3u);
    EXPECT_EQ(mesh.Positions()[2], (Vector3{0, 2, 0}));
    EXPECT_EQ(mesh.Normals()[1], (Vector3{0, 0, 1}));
    EXPECT_EQ(mesh.Indices(0), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.BoneWeights()[1].bone[1], 1);
    EXPECT_EQ(mesh.BoneWeights()[1].weight[1], 0.5f);
    ASSERT_EQ(mesh.BindPoses().size(), 2u);
    EXPECT_EQ(mesh.BindPoses()[1].MapPoint({0, 1, 0}), (Vector3{0, 0, 0}));
    EXPECT_EQ(mesh.Bounds().max(), (Vector3{1, 2, 0}));

    // Messages are matched as substrings and name the element at fault. The number 1e999 is too
    // large for a double and is refused as not finite, and the index -1 is reported with its sign,
    // not as a huge unsigned value.
    const struct {
        const char* json;
        const char* message;
    } refused[] = {
        {R"({"positions": [0, 0, 0, 1]})", "'bad.mesh': positions hold 4 numbers"},
        {R"({"positions": [0, 0, 0], "normals": [0, 1]})", "2 normal numbers for 1 vertices"},
        {R"({"positions": [0, 0, 0], "triangles": [0, 0, 3]})", "triangle 0 names vertex 3 of 1"},
        {R"({"positions": [0, 0, 0], "triangles": [0, 0, -1]})", "triangle 0 names vertex -1 of 1"},
        {R"({"positions": [0, 0, 0], "bones": [0, 0, 0, 0], "weights": [1, 0, 0]})", "4 bone indices and 3 weights"},
        {R"({"positions": [0, 0, 0, 1, 1, 1], "bones": [0, 0, 0, 0, 2, 0, 0, 0], "weights": [1, 0, 0, 0, 1, 0, 0, 0],
            "bindPoses": [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]]})", "vertex 1 names bone 2 of 1"},
        {R"({"positions": [0, 0, 0], "bones": [0, 0, 0, 0], "weights": [-1, 0, 0, 0]})", "vertex 0 has a weight that is negative"},
        {R"({"positions": [0, 0, 0], "bindPoses": [[1, 0, 0]]})", "bind pose 0 holds 3 numbers, not 16"},
        {R"({"positions": [0, 0, 1e999]})", "the position of vertex 0 is not finite"},
        {R"({"positions": [0, "up", 0]})", "positions[1]: expected a number"},
    };
    for (const auto& c : refused) {
        try {
            Mesh::FromJson(c.json, "bad.mesh");
            ADD_FAILURE() << c.json;
        } catch (const RenderError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        } catch (const content::ContentError& error) {
            // A broken value has to be refused as a RenderError. Catching the other type here
            // reports the case and lets the remaining ones run.
            ADD_FAILURE() << c.json << ": " << error.what();
        }
    }
    EXPECT_THROW(Mesh::FromJson("{not json", "bad.mesh"), content::ContentError);
}

}  // namespace
}  // namespace engine::render
