#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/render/mesh.h"

namespace engine::render {
namespace {

using math::Matrix4x4;
using math::Vector3;

// The faces of a submesh as corner positions, each face starting at its smallest corner (keeping
// the winding), sorted: equal for two meshes that draw the same faces whatever their numbering.
std::vector<std::array<float, 9>> Faces(const Mesh& mesh, int subMesh) {
    const auto& indices = mesh.Indices(subMesh);
    const auto& positions = mesh.Positions();
    std::vector<std::array<float, 9>> faces;
    for (std::size_t f = 0; f + 2 < indices.size(); f += 3) {
        std::array<Vector3, 3> corners{positions[indices[f]], positions[indices[f + 1]], positions[indices[f + 2]]};
        const auto lower = [](Vector3 a, Vector3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); };
        std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end(), lower), corners.end());
        faces.push_back({corners[0].x, corners[0].y, corners[0].z, corners[1].x, corners[1].y, corners[1].z,
                         corners[2].x, corners[2].y, corners[2].z});
    }
    std::sort(faces.begin(), faces.end());
    return faces;
}

// A grid of n × n quads (two triangles each) in the xy plane at `origin`, with normals, colours,
// uv0 and one bone weight per vertex naming bone `bone`.
Mesh Grid(std::string name, int n, Vector3 origin, int bone) {
    Mesh mesh(std::move(name));
    std::vector<Vector3> positions, normals;
    std::vector<math::Color32> colors;
    std::vector<math::Vector2> uv;
    std::vector<BoneWeight> weights;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            positions.push_back(origin + Vector3{static_cast<float>(x), static_cast<float>(y), 0});
            normals.push_back({0, 0, -1});
            colors.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
            uv.push_back({static_cast<float>(x) / n, static_cast<float>(y) / n});
            BoneWeight w;
            w.bone[0] = bone;
            w.weight[0] = 1;
            weights.push_back(w);
        }
    }
    std::vector<std::uint32_t> indices;
    const auto at = [n](int x, int y) { return static_cast<std::uint32_t>(y * (n + 1) + x); };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            indices.insert(indices.end(), {at(x, y), at(x, y + 1), at(x + 1, y + 1), at(x + 1, y + 1), at(x + 1, y), at(x, y)});
        }
    }
    mesh.SetPositions(positions);
    mesh.SetNormals(normals);
    mesh.SetColors(colors);
    mesh.SetUv(0, uv);
    mesh.SetBoneWeights(weights);
    mesh.SetIndices(0, indices);
    return mesh;
}

// A lone triangle with positions only.
Mesh Triangle(std::string name, Vector3 origin) {
    Mesh mesh(std::move(name));
    mesh.SetPositions({origin, origin + Vector3{0, 1, 0}, origin + Vector3{1, 0, 0}});
    mesh.SetIndices(0, {0, 1, 2});
    return mesh;
}

TEST(MeshBlendShapeTest, FrameZeroDeltasReadBackAsSetAndACopyCanDropThemWhileTheSourceKeepsThem) {
    Mesh body = Triangle("body", {});
    const std::vector<Vector3> belly{{0, 0, 0.5f}, {0, 0.25f, 0}, {-1, 0, 0}};
    body.AddBlendShape("belly", belly);
    body.AddBlendShape("chin", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    ASSERT_EQ(body.BlendShapeCount(), 2);
    EXPECT_EQ(body.BlendShapeName(0), "belly");
    EXPECT_EQ(body.BlendShapeDeltas(0), belly);
    EXPECT_EQ(body.BlendShapeDeltas(1)[2], (Vector3{7, 8, 9}));

    Mesh copy = body.Copy();
    copy.RemoveBlendShapes();
    EXPECT_EQ(copy.BlendShapeCount(), 0);
    EXPECT_EQ(body.BlendShapeCount(), 2);
    EXPECT_EQ(body.BlendShapeDeltas(0), belly);
    // The copy is its own: moving its vertices leaves the source's.
    copy.SetPositions({{5, 5, 5}, {6, 6, 6}, {7, 7, 7}});
    EXPECT_EQ(body.Positions()[0], (Vector3{}));

    // New vertices of another count are not what the deltas moved.
    body.SetPositions({{}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(body.BlendShapeCount(), 0);
}

TEST(MeshBlendShapeTest, DeltasOfAnotherCountThanTheVerticesAreRefusedNamingTheMesh) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{2}, std::size_t{4}}) {
        SCOPED_TRACE(count);
        Mesh body = Triangle("doll body", {});
        try {
            body.AddBlendShape("fat", std::vector<Vector3>(count));
            ADD_FAILURE() << "accepted";
        } catch (const RenderError& error) {
            EXPECT_NE(std::string(error.what()).find("doll body"), std::string::npos) << error.what();
        }
        EXPECT_EQ(body.BlendShapeCount(), 0);
    }
}

TEST(MeshCombineTest, SeparateSubmeshesWithoutMatricesKeepEveryEntryUnmovedInOrderWithItsBones) {
    Mesh body = Grid("body", 2, {0, 0, 0}, 1);
    body.SetBindPoses({Matrix4x4::Identity(), Matrix4x4::Compose({0, -1, 0}, {}, {1, 1, 1})});
    body.AddBlendShape("shape", std::vector<Vector3>(body.VertexCount(), {0, 1, 0}));
    Mesh hair = Grid("hair", 1, {0, 3, 0}, 0);
    hair.SetBindPoses({Matrix4x4::Compose({0, -3, 0}, {}, {1, 1, 1})});
    // An accessory with positions only: every other channel is zero-filled for it.
    Mesh hat = Triangle("hat", {-2, 5, 1});
    const std::size_t bodyVertices = body.VertexCount(), hairVertices = hair.VertexCount();

    Mesh combined("combined");
    const Matrix4x4 moved = Matrix4x4::Compose({10, 0, 0}, math::Quaternion::FromEuler(0, 90, 0), {2, 2, 2});
    const CombineEntry entries[] = {{&body, 0, Matrix4x4::Identity()}, {&hair, 0, moved}, {&hat, 0, moved}};
    combined.Combine(entries, /*mergeSubmeshes=*/false, /*useMatrices=*/false);

    ASSERT_EQ(combined.SubMeshCount(), 3);
    ASSERT_EQ(combined.VertexCount(), bodyVertices + hairVertices + 3);
    const Mesh* sources[] = {&body, &hair, &hat};
    std::size_t base = 0;
    for (int sub = 0; sub < 3; ++sub) {
        SCOPED_TRACE(sub);
        const Mesh& source = *sources[sub];
        ASSERT_EQ(combined.Indices(sub).size(), source.Indices(0).size());
        for (std::size_t i = 0; i < source.Indices(0).size(); ++i) {
            EXPECT_EQ(combined.Indices(sub)[i], source.Indices(0)[i] + base);
        }
        for (std::size_t v = 0; v < source.VertexCount(); ++v) EXPECT_EQ(combined.Positions()[base + v], source.Positions()[v]);
        base += source.VertexCount();
    }
    // Bone indices follow their bind poses: the hair's bone 0 is the combined bone 2.
    ASSERT_EQ(combined.BindPoses().size(), 3u);
    EXPECT_EQ(combined.BindPoses()[2], hair.BindPoses()[0]);
    EXPECT_EQ(combined.BoneWeights()[0].bone[0], 1);
    EXPECT_EQ(combined.BoneWeights()[bodyVertices].bone[0], 2);
    EXPECT_EQ(combined.BoneWeights()[bodyVertices].weight[0], 1);
    EXPECT_EQ(combined.BoneWeights().back(), BoneWeight{});
    EXPECT_EQ(combined.Normals().back(), (Vector3{}));
    EXPECT_EQ(combined.Colors().back(), (math::Color32{0, 0, 0, 0}));
    EXPECT_EQ(combined.Uv(0).back(), (math::Vector4{}));
    EXPECT_EQ(combined.Colors()[bodyVertices + 1], hair.Colors()[1]);
    EXPECT_EQ(combined.BlendShapeCount(), 0);
    // The bounds are the union of the entries'.
    EXPECT_EQ(combined.Bounds().min(), (Vector3{-2, 0, 0}));
    EXPECT_EQ(combined.Bounds().max(), (Vector3{2, 6, 1}));

    // Optimising keeps each submesh's faces, and the mesh stays readable after its upload.
    std::vector<std::vector<std::array<float, 9>>> before;
    for (int sub = 0; sub < 3; ++sub) before.push_back(Faces(combined, sub));
    combined.Optimize();
    combined.Upload(false);
    ASSERT_TRUE(combined.readable());
    for (int sub = 0; sub < 3; ++sub) EXPECT_EQ(Faces(combined, sub), before[static_cast<std::size_t>(sub)]) << sub;
}

TEST(MeshCombineTest, MatricesMovePositionsTurnNormalsAndCorrectBindPosesSoSkinningStillLandsThere) {
    Mesh arm = Grid("arm", 1, {0, 0, 0}, 0);
    // A bind pose that is not the identity, so a missing correction shows.
    const Matrix4x4 bind = Matrix4x4::Compose({0, -1, 0.5f}, math::Quaternion::FromEuler(0, 0, 30), {1, 1, 1});
    arm.SetBindPoses({bind});
    // A non-uniform scale: normals must go through the inverse transpose, not the matrix.
    const Matrix4x4 matrix = Matrix4x4::Compose({1, 2, 3}, math::Quaternion::FromEuler(0, 0, 45), {1, 3, 1});
    std::vector<Vector3> slanted(arm.VertexCount(), math::Normalized(Vector3{1, 1, 0}));
    arm.SetNormals(slanted);
    Mesh combined("combined");
    const CombineEntry entries[] = {{&arm, 0, matrix}, {&arm, 0, Matrix4x4::Identity()}};
    combined.Combine(entries, /*mergeSubmeshes=*/true, /*useMatrices=*/true);

    ASSERT_EQ(combined.SubMeshCount(), 1);
    EXPECT_EQ(combined.IndexCount(0), 2 * arm.IndexCount(0));
    const Vector3 tangent = math::Normalized(matrix.MapDirection({1, -1, 0}));
    for (std::size_t v = 0; v < arm.VertexCount(); ++v) {
        const Vector3 p = combined.Positions()[v];
        const Vector3 expected = matrix.MapPoint(arm.Positions()[v]);
        EXPECT_NEAR(p.x, expected.x, 1e-5f);
        EXPECT_NEAR(p.y, expected.y, 1e-5f);
        // A normal stays square to the surface the matrix made.
        EXPECT_NEAR(math::Dot(combined.Normals()[v], tangent), 0, 1e-5f);
        EXPECT_NEAR(math::Length(combined.Normals()[v]), 1, 1e-5f);
        // The bone sees the moved vertex where it saw the original one.
        const Vector3 inBone = combined.BindPoses()[0].MapPoint(p);
        const Vector3 original = bind.MapPoint(arm.Positions()[v]);
        EXPECT_NEAR(inBone.x, original.x, 1e-4f);
        EXPECT_NEAR(inBone.y, original.y, 1e-4f);
        EXPECT_NEAR(inBone.z, original.z, 1e-4f);
    }
    // The unmoved copy keeps its own bind pose.
    EXPECT_EQ(combined.BindPoses()[1], bind);
    EXPECT_EQ(combined.BoneWeights()[arm.VertexCount()].bone[0], 1);
}

TEST(MeshCombineTest, RefusesWhatCannotBeCombinedNamingTheMeshAndLeavesTheTargetAsItWas) {
    const Mesh triangle = Triangle("ear", {});
    Mesh sealed = Triangle("sealed boot", {});
    sealed.Upload(true);
    Mesh quads("quad hat");
    quads.SetPositions({{}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    quads.SetIndices(0, {0, 1, 2, 3}, Topology::Quads);
    struct Case {
        const char* what;
        std::vector<CombineEntry> entries;
        bool merge;
        const char* named;
    };
    const Case cases[] = {
        {"a missing submesh", {{&triangle, 1, {}}}, false, "ear"},
        {"a mesh that is not readable", {{&triangle, 0, {}}, {&sealed, 0, {}}}, false, "sealed boot"},
        {"quads merged with triangles", {{&triangle, 0, {}}, {&quads, 0, {}}}, true, "quad hat"},
        {"no mesh", {{nullptr, 0, {}}}, false, "target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh target = Triangle("target", {3, 3, 3});
        try {
            target.Combine(c.entries, c.merge, false);
            ADD_FAILURE() << "accepted";
        } catch (const RenderError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
        EXPECT_EQ(target.VertexCount(), 3u);
        EXPECT_EQ(target.Positions()[0], (Vector3{3, 3, 3}));
    }
    // More vertices than 32-bit indices can name are refused before anything is copied.
    Mesh big("terrain chunk");
    big.SetPositions(std::vector<Vector3>(std::size_t{1} << 20));
    const std::vector<CombineEntry> many(4097, CombineEntry{&big, 0, {}});
    Mesh world("world");
    const std::string error = [&] {
        try {
            world.Combine(many, true, false);
        } catch (const RenderError& e) {
            return std::string(e.what());
        }
        return std::string();
    }();
    EXPECT_NE(error.find("Mesh 'world'"), std::string::npos) << error;
    EXPECT_NE(error.find("2^32"), std::string::npos) << error;
    // Quads kept apart from triangles combine, each submesh with its own topology.
    Mesh target("target");
    const CombineEntry apart[] = {{&triangle, 0, {}}, {&quads, 0, {}}};
    target.Combine(apart, false, false);
    EXPECT_EQ(target.TopologyOf(1), Topology::Quads);
}

// Average vertices transformed per triangle through a 16-entry first-in first-out cache.
double Acmr(const std::vector<std::uint32_t>& indices) {
    std::deque<std::uint32_t> cache;
    int misses = 0;
    for (const std::uint32_t v : indices) {
        if (std::find(cache.begin(), cache.end(), v) != cache.end()) continue;
        ++misses;
        cache.push_back(v);
        if (cache.size() > 16) cache.pop_front();
    }
    return static_cast<double>(misses) / static_cast<double>(indices.size() / 3);
}

TEST(MeshOptimizeTest, AShuffledGridGetsACacheFriendlyOrderWithTheSameFacesAndItsChannelsFollowTheVertices) {
    Mesh grid = Grid("terrain", 24, {0, 0, 0}, 0);
    grid.AddBlendShape("lift", [&] {
        std::vector<Vector3> deltas;
        for (const Vector3& p : grid.Positions()) deltas.push_back({0, 0, p.x + 100 * p.y});
        return deltas;
    }());
    // Shuffle the triangles deterministically so the order is bad for any cache.
    std::vector<std::uint32_t> indices = grid.Indices(0);
    const std::size_t faces = indices.size() / 3;
    std::vector<std::uint32_t> shuffled;
    for (std::size_t i = 0; i < faces; ++i) {
        const std::size_t f = (i * 7919) % faces;
        shuffled.insert(shuffled.end(), {indices[3 * f], indices[3 * f + 1], indices[3 * f + 2]});
    }
    grid.SetIndices(0, shuffled);
    const auto before = Faces(grid, 0);
    const double acmrBefore = Acmr(grid.Indices(0));

    grid.Optimize();
    EXPECT_EQ(Faces(grid, 0), before);
    EXPECT_LT(Acmr(grid.Indices(0)), 0.75 * acmrBefore) << "before " << acmrBefore;
    EXPECT_LT(Acmr(grid.Indices(0)), 1.0);
    // Vertices come in the order of first use.
    EXPECT_EQ(grid.Indices(0)[0], 0u);
    for (std::size_t v = 0; v < grid.VertexCount(); ++v) {
        const Vector3 p = grid.Positions()[v];
        EXPECT_EQ(grid.BlendShapeDeltas(0)[v].z, p.x + 100 * p.y) << v;
        EXPECT_EQ(grid.Colors()[v].r, static_cast<std::uint8_t>(p.x)) << v;
        EXPECT_FLOAT_EQ(grid.Uv(0)[v].y, p.y / 24) << v;
    }
}

}  // namespace
}  // namespace engine::render
