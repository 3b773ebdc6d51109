/*
 * Checks the vertex arithmetic and selection rules behind body building on meshes small enough to
 * work out by hand, without a BodyWorld or any drawing. The mixers bend an accessory after the
 * body and add weighted deltas; a clothing item turns the tags worn into a modifier instance; the
 * config picks a body type. DollMesh matches a mesh with split vertices to the doll by its
 * triangles, and BodyModifierData derives the deltas that the mixers later add. Deltas are stored
 * as one contiguous run starting at an offset into the doll's vertices.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/characters_base/body/body_builder_config.h"
#include "client/characters_base/body/body_builder_mixers.h"
#include "client/characters_base/body/tests/support/body_world.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << where;
    EXPECT_NEAR(actual.y, expected.y, 1e-5) << where;
    EXPECT_NEAR(actual.z, expected.z, 1e-5) << where;
}

// The delta at index i belongs to doll vertex offset + i; vertices outside that run have none.
std::shared_ptr<BodyModifierData> Deltas(std::int32_t offset, std::vector<Vector3> vertices) {
    auto data = std::make_shared<BodyModifierData>();
    data->offset = offset;
    data->vertices = std::move(vertices);
    return data;
}

// The doll from the top down; the finished body moves each vertex by its own displacement.
const std::vector<Vector3> kDoll = {{0, 2, 0}, {1, 1.5f, 0}, {0, 1, 1}, {1, 0.5f, 1}};
// The displacements from kDoll are, in order, (0.5, 0.25, 0), (0, 0.25, -1), (0.25, 0, 0) and (0,
// 0, 2). They all differ, so a result tells which doll vertex it followed.
const std::vector<Vector3> kFinished = {{0.5f, 2.25f, 0}, {1, 1.75f, -1}, {0.25f, 1, 1}, {1, 0.5f, 3}};

TEST(ModifyAccessory, BendsEachVertexByTheDollVerticesNearItsHeight) {
    // Only the third case passes these. They move the reference of vertex 1 to (1, 1.5, 0.5), so
    // its displacement to the finished body becomes (0, 0.25, -1.5) instead of (0, 0.25, -1).
    const auto ownDeltas = Deltas(1, {{0, 0, 0.5f}});
    struct Case {
        const char* name;
        Vector3 vertex;
        bool faceOnly;
        const IBodyBuilderVertexModifier* modifier;
        Vector3 expected;
    };
    // The fourth vertex, at height 2.5, is above the whole doll and takes vertex 0's displacement:
    // (3, 2.5, 3) + (0.5, 0.25, 0). The fifth, at 0.3, is 0.2 under the lowest doll vertex and so
    // has nothing to follow. The face-only pair lies on either side of the height limit of 1.2, at
    // 1 and at 2.
    const Case cases[] = {
        {"on a doll vertex: its finished place", {0, 1, 1}, false, nullptr, {0.25f, 1, 1}},
        {"within 0.001 of one: snapped", {0.0005f, 1, 1}, false, nullptr, {0.25f, 1, 1}},
        // The reference doll wears the item's own deltas: vertex 1 is authored at (1, 1.5, 0.5).
        {"on the doll wearing its own deltas", {1, 1.5f, 0.5f}, false, ownDeltas.get(), {1, 1.75f, -1}},
        {"above the topmost: the topmost's displacement alone", {3, 2.5f, 3}, false, nullptr, {3.5f, 2.75f, 3}},
        {"more than 0.1 below every doll vertex: stays", {7, 0.3f, 7}, false, nullptr, {7, 0.3f, 7}},
        {"face-only below 1.2: stays", {0, 1, 1}, true, nullptr, {0, 1, 1}},
        {"face-only above 1.2: bent", {0, 2, 0}, true, nullptr, {0.5f, 2.25f, 0}},
    };
    for (const Case& c : cases) {
        // Vertices are bent in place, and a list of one keeps the cases independent of each other.
        std::vector<Vector3> vertices = {c.vertex};
        BodyBuilderMixers::ModifyAccessory(vertices, kDoll, {}, kFinished, c.modifier, c.faceOnly);
        ExpectNear(vertices[0], c.expected, c.name);
    }
}

TEST(ModifyAccessory, BlendsTheDisplacementsOfTheDollVerticesInTheBandByInverseSixthPower) {
    // At height 1.45 only doll vertex 1 (1.5) lies within 0.1: its displacement alone.
    std::vector<Vector3> vertices = {{1, 1.45f, 0.2f}};
    // The neighbouring doll vertices at heights 2 and 1 are 0.55 and 0.45 away, well outside the
    // band.
    BodyBuilderMixers::ModifyAccessory(vertices, kDoll, {}, kFinished, nullptr, false);
    ExpectNear(vertices[0], Vector3{1, 1.45f + 0.25f, 0.2f - 1}, "one doll vertex in the band");

    // Two doll vertices at one height, at distances 1 and 2: weights 1 and 1/64.
    const std::vector<Vector3> doll = {{0, 1, 0}, {3, 1, 0}};
    const std::vector<Vector3> finished = {{0, 1, 1}, {3, 1, -1}};
    std::vector<Vector3> between = {{1, 1, 0}};
    BodyBuilderMixers::ModifyAccessory(between, doll, {}, finished, nullptr, false);
    // The doll vertices move by +1 and -1 in z. A distance of 2 weighs 1/2^6 = 1/64, and dividing
    // by the sum of the weights gives 63/65, about 0.97, so the nearer vertex nearly decides
    // alone. The band is chosen by height, the weights by distance.
    const double z = (1.0 * 1 + (1.0 / 64) * -1) / (1 + 1.0 / 64);
    ExpectNear(between[0], Vector3{1, 1, static_cast<float>(z)}, "two in the band");
}

TEST(AddWeighted, AddsTheWeightedDeltasAndRefusesDeltasPastThePositions) {
    std::vector<Vector3> positions = kDoll;
    // Offset 2 at weight 0.5: vertex 2 gets half of (2, 0, 0), vertex 3 half of (0, 4, 0), and
    // vertices 0 and 1 stay.
    BodyBuilderMixers::AddWeighted(positions, *Deltas(2, {{2, 0, 0}, {0, 4, 0}}), 0.5f);
    ExpectNear(positions[1], kDoll[1], "before the offset");
    ExpectNear(positions[2], kDoll[2] + Vector3{1, 0, 0}, "first delta");
    ExpectNear(positions[3], kDoll[3] + Vector3{0, 2, 0}, "second delta");

    // Two deltas from offset 3 would need vertices 3 and 4, but the doll ends at 3. A negative
    // offset is refused in the same way.
    EXPECT_THROW(BodyBuilderMixers::AddWeighted(positions, *Deltas(3, {{1, 0, 0}, {1, 0, 0}}), 1), korv::InvalidOperationException);
    EXPECT_THROW(BodyBuilderMixers::AddWeighted(positions, *Deltas(-1, {{1, 0, 0}}), 1), korv::InvalidOperationException);
    // Vertex 3 was in range for the first refused delta, so finding it unmoved shows that the
    // whole run is checked before anything is added.
    ExpectNear(positions[3], kDoll[3] + Vector3{0, 2, 0}, "a refused modifier changes nothing");
}

TEST(BodyBuilderClothing, AnInstanceTakesTheLastMatchingAlternationAndDropsSuppressedDeltas) {
    BodyBuilderClothing hair;
    hair.accessory = std::make_shared<engine::render::Mesh>("hair");
    const auto shortHair = std::make_shared<engine::render::Mesh>("short");
    const auto underHat = std::make_shared<engine::render::Mesh>("under hat");
    // One shared tag is enough for an alternation to match: a hood alone picks the first entry. A
    // hat matches both, so the order of the list decides, and a more specific entry belongs after
    // a broader one.
    hair.alternations = {{ClothingTagSet::Hat | ClothingTagSet::CoatWithHood, shortHair}, {ClothingTagSet::Hat, underHat}};
    hair.suppressVertices = ClothingTagSet::FullSuit;
    hair.colored = true;
    struct Case {
        const char* name;
        ClothingTagSet worn;
        const engine::render::Mesh* accessory;
        float vertexWeight;
    };
    const Case cases[] = {
        {"nothing worn", ClothingTagSet::None, hair.accessory.get(), 1},
        {"a hood: the first", ClothingTagSet::CoatWithHood, shortHair.get(), 1},
        {"a hat: both match, the later wins", ClothingTagSet::Hat, underHat.get(), 1},
        {"a full suit: no deltas", ClothingTagSet::FullSuit, hair.accessory.get(), 0},
    };
    // Suppression reaches only the deltas: the texture weight stays 1 and the colouring is passed
    // on in all four cases, the full suit included.
    for (const Case& c : cases) {
        const BodyBuilderModifierInstance instance = hair.GetModifierInstance(c.worn);
        EXPECT_EQ(instance.accessory.get(), c.accessory) << c.name;
        EXPECT_EQ(instance.vertexModifierWeight, c.vertexWeight) << c.name;
        EXPECT_EQ(instance.textureWeight, 1) << c.name;
        EXPECT_EQ(instance.coloring, hair.accessoryColor) << c.name;
    }
}

TEST(BodyBuilderConfig, GetBodyTypeClampsTheModificationIntoTheGendersList) {
    // The lists differ in length and each entry is its own object, so comparing pointers shows
    // both the list and the index chosen. Male 9 is clamped to index 4 and male -3 to index 0.
    BodyBuilderConfig config;
    for (int i = 0; i < 5; ++i) config.bodyTypesMale.push_back(std::make_shared<BodyType>());
    config.bodyTypesFemale = {std::make_shared<BodyType>(), std::make_shared<BodyType>()};
    using Gender = configs::AvatarBody::Gender;
    using Modification = configs::AvatarBody::Modification;
    struct Case {
        const char* name;
        Gender gender;
        int modification;
        std::shared_ptr<const BodyType> expected;
    };
    const Case cases[] = {
        {"male 9 of five: the fifth", Gender::Male, 9, config.bodyTypesMale[4]},
        {"male 2", Gender::Male, 2, config.bodyTypesMale[2]},
        {"negative: the first", Gender::Male, -3, config.bodyTypesMale[0]},
        {"female 1", Gender::Female, 1, config.bodyTypesFemale[1]},
        {"any: the female list", Gender::Any, 1, config.bodyTypesFemale[1]},
        {"an unexpected gender: the female list", static_cast<Gender>(7), 0, config.bodyTypesFemale[0]},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(config.GetBodyType(c.gender, static_cast<Modification>(c.modification)), c.expected) << c.name;
    }
    // With no entries there is no index to clamp to, so the answer is null and callers have to
    // expect it.
    config.bodyTypesFemale.clear();
    EXPECT_EQ(config.GetBodyType(Gender::Female, Modification::White), nullptr) << "an empty list";
}

// Returns the message of a refused mesh, or a fixed text when it is accepted. An exception of
// another type is not caught here and fails the calling test.
std::string FailureOf(const DollMesh& doll, const engine::render::Mesh& mesh) {
    try {
        doll.GetRemappedVertices(mesh, -1);
    } catch (const korv::InvalidOperationException& error) {
        return error.what();
    }
    return "no failure";
}

TEST(DollMesh, RemapsSplitVerticesAndRefusesMeshesOfOtherTriangles) {
    const engine::render::Mesh doll = testing::MakeDoll();
    const DollMesh dollMesh{doll.Positions(), doll.Indices(0)};

    // Doll vertex 2 split into two coincident vertices (2 and 4): accepted, mapped both ways.
    engine::render::Mesh split("split");
    split.SetPositions({{0, 2, 0}, {1, 1.5f, 0}, {0, 1, 1}, {1, 0.5f, 1}, {0, 1, 1}});
    // The second triangle names vertex 4 where the first names vertex 2. Both stand at (0, 1, 1),
    // so they can be the same doll vertex.
    split.SetIndices(0, {0, 1, 2, 4, 1, 3});
    // Mesh to doll: the five positions come back as four, in the doll's order.
    EXPECT_EQ(dollMesh.GetRemappedVertices(split, -1), doll.Positions());
    const std::vector<Vector3> moved = {{9, 9, 9}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    // Doll to mesh: one position per doll vertex goes in and one per mesh vertex comes out, so the
    // split vertex 4 receives the same (2, 2, 2) as vertex 2.
    EXPECT_EQ(dollMesh.MapVertices(split, moved), (std::vector<Vector3>{{9, 9, 9}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {2, 2, 2}}));

    engine::render::Mesh fewer("fewer");
    fewer.SetPositions(doll.Positions());
    // One triangle is left of the doll's two, so the count alone rules the mesh out.
    fewer.SetIndices(0, {0, 1, 2});
    EXPECT_EQ(FailureOf(dollMesh, fewer), "fewer Mesh validation failed - triangulation is different (triangle count mismatch)");

    engine::render::Mesh apart("apart");
    // Same triangles as the split mesh, but vertex 4 now stands at z = 2 while vertex 2 is at z =
    // 1. The two can no longer be one doll vertex, and the message names the one that disagrees.
    apart.SetPositions({{0, 2, 0}, {1, 1.5f, 0}, {0, 1, 1}, {1, 0.5f, 1}, {0, 1, 2}});
    apart.SetIndices(0, {0, 1, 2, 4, 1, 3});
    EXPECT_EQ(FailureOf(dollMesh, apart), "apart Mesh validation failed - triangulation is different (vertex #4)");
}

TEST(BodyModifierData, GenerateKeepsTheDeltasFromTheFirstToTheLastChangedDollVertex) {
    const engine::render::Mesh doll = testing::MakeDoll();
    struct Case {
        const char* name;
        std::vector<Vector3> sculpted;
        bool withEtalon;
        std::int32_t offset;
        std::vector<Vector3> deltas;
    };
    const std::vector<Vector3> base = doll.Positions();
    // In the first case the untouched vertex 2 keeps a zero delta, because the run from 1 to 3
    // must have no gaps. When nothing passes the tolerance the offset is -1 and the run is empty.
    // In the third case vertex 3 rises by 1.5 against an etalon raised by 1, which leaves 0.5
    // there and nothing on the others.
    const Case cases[] = {
        {"vertices 1 and 3 moved", {base[0], base[1] + Vector3{0, 0, 0.5f}, base[2], base[3] + Vector3{0.25f, 0, 0}}, false, 1,
         {{0, 0, 0.5f}, {0, 0, 0}, {0.25f, 0, 0}}},
        {"a move below the tolerance", {base[0] + Vector3{0.0005f, 0, 0}, base[1], base[2], base[3]}, false, -1, {}},
        {"against an etalon raised by one", {base[0] + Vector3{0, 1, 0}, base[1] + Vector3{0, 1, 0}, base[2] + Vector3{0, 1, 0},
                                             base[3] + Vector3{0, 1.5f, 0}}, true, 3, {{0, 0.5f, 0}}},
    };
    engine::render::Mesh etalon("etalon");
    etalon.SetPositions({base[0] + Vector3{0, 1, 0}, base[1] + Vector3{0, 1, 0}, base[2] + Vector3{0, 1, 0}, base[3] + Vector3{0, 1, 0}});
    etalon.SetIndices(0, doll.Indices(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::render::Mesh sculpted("sculpted");
        sculpted.SetPositions(c.sculpted);
        sculpted.SetIndices(0, doll.Indices(0));
        BodyModifierData modifier;
        // Stale values on purpose: Generate has to replace them, not append to them.
        modifier.offset = 7;
        modifier.vertices = {{1, 1, 1}};
        modifier.Generate(&sculpted, doll.Positions(), doll.Indices(0), -1, c.withEtalon ? &etalon : nullptr);
        EXPECT_EQ(modifier.offset, c.offset);
        // Stops the test on a size mismatch, since the loop below indexes both lists.
        ASSERT_EQ(modifier.vertices.size(), c.deltas.size());
        for (std::size_t i = 0; i < c.deltas.size(); ++i) {
            EXPECT_NEAR(modifier.vertices[i].x, c.deltas[i].x, 1e-5f);
            EXPECT_NEAR(modifier.vertices[i].y, c.deltas[i].y, 1e-5f);
            EXPECT_NEAR(modifier.vertices[i].z, c.deltas[i].z, 1e-5f);
        }
    }
    BodyModifierData cleared;
    cleared.offset = 2;
    cleared.vertices = {{1, 0, 0}};
    // A null sculpted mesh resets the offset to 0, unlike a mesh without changes, which gives -1.
    cleared.Generate(nullptr, doll.Positions(), doll.Indices(0), -1, nullptr);
    EXPECT_EQ(cleared.offset, 0) << "no sculpted mesh clears";
    EXPECT_TRUE(cleared.vertices.empty());
}

}  // namespace
}  // namespace tamrows::client
