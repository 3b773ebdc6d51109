/*
 * Checks how a built body reaches the screen, both as a scene object and as a portrait. A
 * BodyBuilderMesh given its parameters builds a mesh and hands it to its target display together
 * with materials, rig and bounds, and takes them back when it is destroyed. The shader values for
 * a colour scheme are checked apart from that, on a property block and a material. The last test
 * installs the portrait hooks and compares the sprites shown with those of AvatarIconCache.
 */
#include <gtest/gtest.h>

#include <memory>

#include "client/characters_base/body/avatar_icon_cache.h"
#include "client/characters_base/body/body_builder_mesh.h"
#include "client/characters_base/body/tests/support/body_world.h"
#include "client/startup/initialization.h"
#include "client/widgets/avatar_view.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/core/object_table.h"
#include "engine/host/host.h"

namespace tamrows::client {
namespace {

// ctrl1 to ctrl3 replace the alphas of c1 to c3, while c0 and c4 pass through with their own. The
// three controls differ from each other and from the alpha of 1 they replace, so a swapped or
// dropped one shows up.
TEST(BodyBuilderMesh, SetMaterialParametersPutsTheSchemeWithItsControlValuesInTheAlphas) {
    ClothingColorScheme scheme;
    scheme.c0 = {1, 0, 0, 1};
    scheme.c1 = {0, 1, 0, 1};
    scheme.ctrl1 = 0.25f;
    scheme.c2 = {0, 0, 1, 1};
    scheme.ctrl2 = 0.5f;
    scheme.c3 = {1, 1, 0, 1};
    scheme.ctrl3 = 0.75f;
    scheme.c4 = {0, 1, 1, 0.5f};
    const engine::render::Texture texture("coat", 2, 2);
    engine::render::PropertyBlock block;
    BodyBuilderMesh::SetMaterialParameters(block, &texture, &scheme);
    EXPECT_EQ(block.GetTexture("_MainTex"), &texture);
    EXPECT_EQ(block.GetColor("_P0"), scheme.c0);
    EXPECT_EQ(block.GetColor("_P1"), (engine::math::Color{0, 1, 0, 0.25f}));
    EXPECT_EQ(block.GetColor("_P2"), (engine::math::Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(block.GetColor("_P3"), (engine::math::Color{1, 1, 0, 0.75f}));
    EXPECT_EQ(block.GetColor("_P4"), scheme.c4);

    engine::render::Material plain;
    BodyBuilderMesh::SetMaterialParameters(plain, &texture, nullptr);
    EXPECT_EQ(plain.GetTexture("_MainTex"), &texture);
    EXPECT_FALSE(plain.Has(engine::render::PropertyId("_P0"))) << "no scheme, only the texture";
}

TEST(BodyBuilderMesh, ASceneBodyShowsItsBuiltMeshWithOneMaterialPerSubmeshOnTheBodyTypesRig) {
    testing::BodyWorld world(true);
    if (!world.pixelsMissing.empty()) GTEST_SKIP() << "no surfaceless GL: " << world.pixelsMissing;
    auto coat = std::make_shared<BodyBuilderClothing>();
    coat->accessory = std::make_shared<engine::render::Mesh>("coat");
    coat->accessory->SetPositions({{0, 1, 0}, {1, 1, 0}, {0, 1, 1}});
    coat->accessory->SetIndices(0, {0, 1, 2});
    coat->colored = true;
    auto rig = std::make_shared<engine::render::Rig>();
    // A copy, so that setting the rig leaves the config's own body type as it was.
    auto type = std::make_shared<BodyType>(*world.config->bodyTypesFemale[0]);
    type->avatar = rig;

    auto& object = world.engine->host().Table().Create("Body");
    auto& display = object.Add<engine::render::SkinnedMeshDisplay>();
    auto& body = object.Add<BodyBuilderMesh>();
    // The target and both materials are set before SetParameters. No frame runs between that call
    // and the checks, so the build must be complete when it returns.
    body.target = &display;
    body.material = std::make_shared<engine::render::Material>(nullptr, "plain");
    body.coloredMaterial = std::make_shared<engine::render::Material>(nullptr, "colored");
    auto parameters = std::make_shared<BodyParameters>();
    parameters->mainBody = type;
    parameters->clothes = {coat};
    body.SetParameters(parameters);

    ASSERT_EQ(display.sharedMesh, body.mainMesh.get());
    EXPECT_EQ(body.mainMesh->SubMeshCount(), 2);
    // Materials follow the submesh order: the body takes the plain one, the coat the colored one
    // because its colored flag is set.
    ASSERT_EQ(display.materials.size(), 2u);
    EXPECT_EQ(display.materials[0]->name, "plain");
    EXPECT_EQ(display.materials[1]->name, "colored");
    EXPECT_EQ(display.materials[0]->GetTexture("_MainTex"), body.mainTexture.get());
    EXPECT_EQ(display.rig, rig);
    EXPECT_EQ(display.localBounds.centre, body.mainMesh->Bounds().centre);

    // The display holds a plain pointer to a mesh the component owns, so it must be cleared along
    // with the component or it would dangle.
    engine::core::DestroyNow(&body);
    EXPECT_EQ(display.sharedMesh, nullptr) << "the mesh goes with the component";
    EXPECT_TRUE(display.materials.empty());
}

TEST(AvatarPortraits, TheAvatarImageAndTheRewardPanelShowThePortraitCachesSprites) {
    testing::BodyWorld world;
    InstallAvatarPortraits();
    configs::AvatarBody body;
    Initialization::dataHash = "h5";
    auto& object = world.engine->host().Table().Create("Avatar");
    auto& view = object.Add<AvatarView>();
    view.SetCurrentPlayer();
    // Compared by address: the cache has to hand out the same sprite object for the same body,
    // even while its portrait is still queued.
    EXPECT_EQ(view.sprite, AvatarIconCache::Player::playerAvatarSprite().get());
    RewardScreen::showAvatar(object, body);
    EXPECT_EQ(view.sprite, AvatarIconCache::GenerateSpriteForAvatar(body).get());
    // Lets the queued portraits finish while the world they need still exists.
    world.engine->FramesUntil([] { return AvatarIconCache::Instance->QueueLength() == 0; }, "portrait queue");
    // Both hooks are static and would otherwise carry over into later tests.
    AvatarView::sprites = {};
    RewardScreen::showAvatar = nullptr;
}

}  // namespace
}  // namespace tamrows::client
