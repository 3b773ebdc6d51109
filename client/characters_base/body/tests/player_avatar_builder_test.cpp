/*
 * Follows PlayerAvatarBuilder::BuildAvatar from the clothes a body wears, through loading their
 * visuals, to the mesh and textures put into the output. BodyWorld stands in for the assets: a
 * test registers visuals by guid, can hold one back until it is released, and can read which guids
 * were loaded. Failures arrive through the returned task and not from the call itself. The tests
 * cover what a failed or overtaken build may do to the output, which groups are loaded, and how
 * tags from outside the body affect its clothes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "client/characters_base/body/avatar_icon_cache.h"
#include "client/characters_base/body/player_avatar_builder.h"
#include "client/characters_base/body/tests/support/body_world.h"
#include "client/characters_base/body/tests/support/clothing_items.h"
#include "client/startup/initialization.h"

namespace tamrows::client {
namespace {

using configs::AvatarBody;
using configs::ClothingGroupType;
using Output = PlayerAvatarBuilder::AvatarBuilderOutput;

// Keys under which the tests register visuals. They say nothing about the group a visual is worn
// in: one test wears kShirt as a coat.
constexpr const char* kHair = "00000000-0000-0000-0000-0000000000a1";
constexpr const char* kShirt = "00000000-0000-0000-0000-0000000000a2";
constexpr const char* kCostume = "00000000-0000-0000-0000-0000000000a3";
constexpr const char* kPants = "00000000-0000-0000-0000-0000000000a4";

// The accessory is a single triangle at the height of the doll's top, so its submesh has three
// indices.
std::shared_ptr<BodyBuilderClothing> WithAccessory(BodyBuilderClothingOrder order) {
    auto clothing = std::make_shared<BodyBuilderClothing>();
    clothing->order = order;
    clothing->accessory = std::make_shared<engine::render::Mesh>("accessory");
    clothing->accessory->SetPositions({{0, 2, 0}, {1, 2, 0}, {0, 2, 1}});
    clothing->accessory->SetIndices(0, {0, 1, 2});
    return clothing;
}

// Parsing and printing the guid again gives it the same spelling as the entries in loaded, which
// are compared as text.
bool WasLoaded(const testing::BodyWorld& world, const char* guid) {
    return std::count(world.loaded.begin(), world.loaded.end(), korv::Guid::Parse(guid).ToString()) > 0;
}

TEST(PlayerAvatarBuilder, AFailedBuildLeavesTheOutputsMeshAndTextureInPlace) {
    testing::BodyWorld world;
    // A body mesh of other triangles than the doll's: the build fails after the loads.
    auto broken = std::make_shared<BodyType>(*world.config->bodyTypesFemale[0]);
    // The copied body type gets a new source mesh, so the original type's mesh is not touched.
    broken->source = std::make_shared<engine::render::Mesh>("broken");
    broken->source->SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    broken->source->SetIndices(0, {0, 1, 2});
    world.config->bodyTypesFemale = {broken};

    auto output = std::make_shared<Output>();
    output->mesh = std::make_shared<engine::render::Mesh>("previous mesh");
    output->bodyTexture = std::make_shared<engine::render::Texture>("previous texture", 4, 4);
    // Kept to compare by address: a build must replace the output's mesh and texture only once it
    // has succeeded, so that a failure leaves the previous avatar usable.
    const auto previousMesh = output->mesh;
    const auto previousTexture = output->bodyTexture;
    auto task = PlayerAvatarBuilder::BuildAvatar(std::make_shared<AvatarBody>(), output, {}, false);
    // The failure is stored in the task and thrown only when the result is asked for.
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), korv::InvalidOperationException);
    EXPECT_EQ(output->mesh, previousMesh);
    EXPECT_EQ(output->bodyTexture, previousTexture);
}

TEST(PlayerAvatarBuilder, AHiddenOrFaceOnlyLeftOutGroupIsNotLoadedButStillNamesThePortrait) {
    testing::BodyWorld world;
    world.Visual(kShirt, std::make_shared<BodyBuilderClothing>());
    world.Visual(kCostume, std::make_shared<BodyBuilderClothing>());
    world.Visual(kPants, std::make_shared<BodyBuilderClothing>());
    auto body = std::make_shared<AvatarBody>();
    body->Wear(ClothingGroupType::Shirt, testing::Clothing(ClothingGroupType::Shirt, 0x11, kShirt));
    body->Wear(ClothingGroupType::Pants, testing::Clothing(ClothingGroupType::Pants, 0x12, kPants));
    // The list at the end names the groups this costume hides, here the shirt.
    body->Wear(ClothingGroupType::Costume,
               testing::Clothing(ClothingGroupType::Costume, 0x13, kCostume, {ClothingGroupType::Shirt}));

    struct Case {
        bool faceOnly;
        bool pantsLoaded;
    };
    // The costume is loaded in both rounds and the shirt in neither. Only the pants depend on
    // faceOnly.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        // Loads add up in the world, so they are cleared for each round to count its own.
        world.loaded.clear();
        // Without pixels the build itself fails at reading the body texture back; the loads come first.
        (void)PlayerAvatarBuilder::BuildAvatar(body, std::make_shared<Output>(), {}, c.faceOnly);
        EXPECT_TRUE(WasLoaded(world, kCostume)) << "face only " << c.faceOnly;
        EXPECT_FALSE(WasLoaded(world, kShirt)) << "the costume hides the shirt; face only " << c.faceOnly;
        EXPECT_EQ(WasLoaded(world, kPants), c.pantsLoaded) << "face only " << c.faceOnly;
    }
    Initialization::dataHash = "h1";
    // The name starts with the data hash and holds item ids as eight hex digits. The shirt's
    // 00000011 is there although the costume hides it, next to the costume's 00000013; the id of
    // the pants, 0x12, does not appear.
    EXPECT_EQ(AvatarIconCache::GetAvatarBodyFileName(*body), "h1-0-0--00000011---00000013-.png");
}

TEST(PlayerAvatarBuilder, AVisualWhoseDeltasPassTheDollIsRefusedNamingTheAsset) {
    testing::BodyWorld world;
    auto coat = std::make_shared<BodyBuilderClothing>();
    coat->assetName = "long coat";
    // Two deltas from offset 3 reach vertices 3 and 4, one past the doll's last.
    coat->modifier->offset = 3;
    coat->modifier->vertices = {{0, 0, 1}, {0, 0, 1}};
    world.Visual(kShirt, coat);
    auto body = std::make_shared<AvatarBody>();
    body->Wear(ClothingGroupType::Coat, testing::Clothing(ClothingGroupType::Coat, 0x31, kShirt));
    auto task = PlayerAvatarBuilder::BuildAvatar(body, std::make_shared<Output>(), {}, false);
    ASSERT_TRUE(task.IsFaulted());
    // This world has no pixels, so a build would fail later in any case. The exact message shows
    // that the visual was refused before that point, and it names the asset to correct.
    try {
        task.GetResult();
    } catch (const korv::InvalidOperationException& error) {
        EXPECT_EQ(std::string(error.what()), "long coat: its deltas of vertices 3 to 4 pass the doll's 4 vertices");
    }
}

TEST(PlayerAvatarBuilder, OfTwoBuildsOnOneOutputTheLaterWinsAndTheEarlierYieldsFalse) {
    testing::BodyWorld world(true);
    if (!world.pixelsMissing.empty()) GTEST_SKIP() << "no surfaceless GL: " << world.pixelsMissing;
    // The last argument holds this load back until Release, which keeps the first build waiting
    // while the second overtakes it.
    world.Visual(kHair, WithAccessory(BodyBuilderClothingOrder::Hairs), true);
    auto withHair = std::make_shared<AvatarBody>();
    withHair->Wear(ClothingGroupType::Hairs, testing::Clothing(ClothingGroupType::Hairs, 0x21, kHair));
    auto output = std::make_shared<Output>();

    auto first = PlayerAvatarBuilder::BuildAvatar(withHair, output, {}, false);
    auto second = PlayerAvatarBuilder::BuildAvatar(std::make_shared<AvatarBody>(), output, {}, false);
    // The second body wears nothing that has to load, so its build is done without running a
    // frame.
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.GetResult());
    const auto secondMesh = output->mesh;
    world.Release(kHair);
    // Once its hair arrives the first build finds that a later one has started on the same output.
    // It yields false instead of failing, and must not write its own mesh over the newer one.
    EXPECT_FALSE(world.Run(first));
    EXPECT_EQ(output->mesh, secondMesh);
    EXPECT_EQ(output->mesh->SubMeshCount(), 1) << "the second body wears no hair";
    EXPECT_EQ(output->textures.size(), 1u);
    // Both builds count, the overtaken one included.
    EXPECT_EQ(output->avatarVersion, 2);
}

TEST(PlayerAvatarBuilder, ExternalClothingTagsSelectTheHairstylesAlternation) {
    testing::BodyWorld world(true);
    if (!world.pixelsMissing.empty()) GTEST_SKIP() << "no surfaceless GL: " << world.pixelsMissing;
    auto hair = WithAccessory(BodyBuilderClothingOrder::Hairs);
    auto underHat = std::make_shared<engine::render::Mesh>("under hat");
    // Two triangles, so six indices, against the three of the default accessory; the index count
    // alone tells which was used.
    underHat->SetPositions({{0, 2, 0}, {1, 2, 0}, {0, 2, 1}, {1, 2, 1}});
    underHat->SetIndices(0, {0, 1, 2, 2, 1, 3});
    hair->alternations = {{ClothingTagSet::Hat, underHat}};
    world.Visual(kHair, hair);
    auto hat = std::make_shared<BodyBuilderClothing>();
    hat->clothingTags = ClothingTagSet::Hat;
    auto body = std::make_shared<AvatarBody>();
    body->Wear(ClothingGroupType::Hairs, testing::Clothing(ClothingGroupType::Hairs, 0x21, kHair));
    auto output = std::make_shared<Output>();
    // The hat is passed beside the body, not worn by it. It has no accessory of its own, so the
    // two submeshes are the body and the hair, and only its tag has an effect.
    EXPECT_TRUE(world.Run(PlayerAvatarBuilder::BuildAvatar(body, output, {hat}, false)));
    ASSERT_EQ(output->mesh->SubMeshCount(), 2);
    EXPECT_EQ(output->mesh->IndexCount(1), 6u) << "the alternation's accessory";
}

}  // namespace
}  // namespace tamrows::client
