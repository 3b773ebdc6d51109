/*
 * Merges three single-triangle meshes into one avatar mesh and checks how its display draws and
 * culls it. Submeshes pair with materials by index, and visibility follows the display's
 * localBounds carried along by its object's position. A change to the display or the object is
 * judged after a further Frame(), since the draws are read back from the last frame's records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/render/tests/support/render_stage.h"

namespace engine::render {
namespace {

using math::Vector3;

Mesh Piece(std::string name, Vector3 origin) {
    Mesh mesh(std::move(name));
    mesh.SetPositions({origin, origin + Vector3{0, 1, 0}, origin + Vector3{1, 0, 0}});
    mesh.SetIndices(0, {0, 1, 2});
    return mesh;
}

TEST(SkinnedMeshDisplayTest, ACombinedBodyDrawsEachSubmeshWithItsMaterialAndCullsByItsLocalBounds) {
    testing::RenderStage stage;
    stage.AddCamera("Main", 0);
    const Mesh body = Piece("body", {}), hair = Piece("hair", {0, 1.5f, 0}), hat = Piece("hat", {0, 2, 0});
    Mesh avatar("avatar");
    // With these flags an entry stays a submesh of its own, in entry order: 0 body, 1 hair, 2 hat.
    // The materials list below has to follow the same order.
    const CombineEntry entries[] = {{&body, 0, {}}, {&hair, 0, {}}, {&hat, 0, {}}};
    avatar.Combine(entries, false, false);
    avatar.Upload(false);
    const Material hairMaterial(&stage.worldShader, "Hair"), hatMaterial(&stage.worldShader, "Hat");

    core::SceneObject& object = stage.host.Table().Create("Avatar");
    auto& display = object.Add<SkinnedMeshDisplay>();
    display.sharedMesh = &avatar;
    display.materials = {&stage.rock, &hairMaterial, &hatMaterial};
    display.localBounds = avatar.Bounds();
    stage.Frame();
    std::vector<std::string> drawn;
    for (const host::RecordedDraw& draw : stage.DrawsOf("Main")) {
        drawn.push_back(draw.mesh + " " + std::to_string(draw.subMesh) + " " + draw.material);
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"avatar 0 Rock", "avatar 1 Hair", "avatar 2 Hat"}));

    // Culling reads the display's own bounds, not the mesh's: bounds behind the camera hide it
    // although its vertices are in view, and bounds in view show it wherever the vertices are.
    display.localBounds = {{0, 0, -50}, {1, 1, 1}};
    stage.Frame();
    EXPECT_TRUE(stage.DrawsOf("Main").empty());
    EXPECT_FALSE(display.IsVisible());
    EXPECT_EQ(display.WorldBounds().centre, (Vector3{0, 0, -50}));
    // The object's position shifts the box: -50 + 50 puts its centre at z = 0, ten units in front
    // of the camera at z = -10.
    object.localPosition = {0, 0, 50};
    stage.Frame();
    EXPECT_EQ(stage.DrawsOf("Main").size(), 3u);
}

}  // namespace
}  // namespace engine::render
