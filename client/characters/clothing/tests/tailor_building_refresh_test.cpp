#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/characters/clothing/character_services.h"
#include "client/characters/clothing/clothes_system.h"
#include "client/kernel/local_storage.h"
#include "client/world_objects/home/clothing_craft_entity_behaviour.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client {

// Makes a test's game scene the world's current one, as a scene load does.
class WorldControllerTestAccess {
public:
    static void SetScene(WorldController& controller, GameScene& scene) { controller.SetScene(scene); }
};

namespace testing {
namespace {

// At home the clothes system refreshes the tailor building's state (its overhead icon asks the
// clothing slots again), both when the building spawns into a running set and when the system
// refreshes it later.
TEST(TailorBuildingRefreshTest, TheTailorBuildingIsRefreshedAtHome) {
    HomeObjectWorld w;
    LocalStorage::Clear();
    modules::Roleplaying roleplaying;
    w.profile.Add(roleplaying);
    auto clothing = configs::testing::MakeItem<configs::ClothingData>(0xC01, "clothing");
    clothing->requirePattern = true;
    auto shop = configs::testing::MakeItem<configs::ClothingShop>(0xC10, "clothing shop");
    shop->craftBuilding = w.EntityConfig(44);
    configs::ClothingShopSet set;
    set.starts = korv::Timestamp(w.clock.now - 100);
    set.ends = korv::Timestamp(w.clock.now + 3600);
    set.entries.push_back({clothing, configs::ItemStack::Money(10)});
    shop->shopSets.push_back(set);
    roleplaying.curCollection = set.starts;
    w.world.configs->Reload({w.world.home, w.world.lagoon, shop, clothing, shop->craftBuilding});
    InstallClothingServices(WorldObjectServices::Current());
    int asked = 0;
    WorldObjectServices::Current().hasNewShopSet = [&asked] {
        ++asked;
        return false;
    };
    System<ClothesSystem>::CreateSystem();
    ClothesSystem::Instance()->Init();
    EXPECT_EQ(ClothesSystem::Instance()->currentClothingSetEvent(), nullptr) << "no tailor building yet";

    auto& tailor = w.Object<ClothingCraftEntityBehaviour>("Tailor", 44, 2, 2);
    EXPECT_NE(ClothesSystem::Instance()->currentClothingSetEvent(), nullptr) << "the spawned building updates the set event";
    const int afterSpawn = asked;
    EXPECT_GE(afterSpawn, 1);
    ClothesSystem::Instance()->RefreshClothingBuilding();
    EXPECT_EQ(asked, afterSpawn) << "the world is not at home yet";
    WorldControllerTestAccess::SetScene(*w.world.controller, *w.home);
    ASSERT_TRUE(w.world.controller->atHome());
    ClothesSystem::Instance()->RefreshClothingBuilding();
    EXPECT_GT(asked, afterSpawn);
    EXPECT_EQ(tailor.controller()->spawned(), true);

    ClothesSystem::Instance()->Dispose();
    LocalStorage::Unload();
}

// The way to a tailor building: at home the tutorial that opens the build shop at the tailor
// building's item, elsewhere the one that opens the world map (no scene named).
TEST(TailorBuildingRefreshTest, TheBuildingTutorialOpensTheBuildShopAtHomeAndTheMapElsewhere) {
    HomeObjectWorld w;
    LocalStorage::Clear();
    auto shop = configs::testing::MakeItem<configs::ClothingShop>(0xC10, "clothing shop");
    shop->craftBuilding = w.EntityConfig(44);
    w.world.configs->Reload({w.world.home, w.world.lagoon, shop, shop->craftBuilding});
    std::vector<std::string> opened;
    WorldObjectServices& services = WorldObjectServices::Current();
    services.openBuildShopTutorial = [&opened](const std::shared_ptr<configs::PlayerEntityData>& item) {
        opened.push_back(item ? "build shop at " + item->assetName : "build shop");
        return korv::Task<TutorialResult>::FromResult(TutorialResult::Finished);
    };
    services.openMapTutorial = [&opened](const std::shared_ptr<configs::SceneData>& scene) {
        opened.push_back(scene ? "map at a scene" : "map");
        return korv::Task<TutorialResult>::FromResult(TutorialResult::Finished);
    };
    w.world.Run(ClothesSystem::BuildClothingBuildingTutorial());
    WorldControllerTestAccess::SetScene(*w.world.controller, *w.home);
    ASSERT_TRUE(w.world.controller->atHome());
    w.world.Run(ClothesSystem::BuildClothingBuildingTutorial());
    EXPECT_EQ(opened, (std::vector<std::string>{"map", "build shop at " + shop->craftBuilding->assetName}));
    LocalStorage::Unload();
}

}  // namespace
}  // namespace testing
}  // namespace tamrows::client
